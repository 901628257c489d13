// The demo game.
var started = Date.now();
log("demo: main.js running");

// In the game program, the server dialog (F2) offers this address until the player saves one.
if (typeof __qzPcSetDefaultServer === "function") {
    __qzPcSetDefaultServer("https://demo.example/");
    log("demo: server " + (QZ_PC_BOOT.server || "(none yet: press F2)") + ", client " + QZ_PC_BOOT.version);
}

// A label, a menu and a sound: the text, menu and audio classes at work.
(function () {
    var director = cc.Director.getInstance();
    var size = director.getWinSize();
    var scene = new cc.Scene();
    var title = cc.Label.createWithSystemFont("Xin chào! TorvikVelMarant", "DejaVu Sans", 36);
    title.setPositionX(size.width / 2);
    title.setPositionY(size.height * 0.72);
    title.enableShadow();
    scene.addChild(title);
    var audio = cc.AudioEngine.getInstance();
    var plays = 0;
    var item = new cc.MenuItemFont();
    item.initWithString("Play a sound", function () {
        plays++;
        audio.playEffect("res/click.wav");
        title.setString("Sounds played: " + plays);
    });
    var menu = new cc.Menu();
    menu.initWithArray([item]);
    menu.alignItemsVertically();
    scene.addChild(menu);
    director.runWithScene(scene);
    log("demo: a label, a menu and sound " + (audio.playEffect("res/click.wav") ? "playing" : "missing"));
})();
