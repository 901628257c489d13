// The demo game.
var started = Date.now();
log("demo: main.js running");
