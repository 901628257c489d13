// The demo game.
var started = Date.now();
log("demo: main.js running");

// In the game program, the server dialog (F2) offers this address until the player saves one.
if (typeof __qzPcSetDefaultServer === "function") {
    __qzPcSetDefaultServer("https://demo.example/");
    log("demo: server " + (QZ_PC_BOOT.server || "(none yet: press F2)") + ", client " + QZ_PC_BOOT.version);
}

// The scene: moving sprites drawn by the engine.
require("src/demo_scene.js");
cc.Director.getInstance().runWithScene(DemoScene.create());
log("demo: scene running");
