// The demo: moving sprites drawn by the engine, a title and a menu item that plays a sound.
require("src/demo_scene.js");
(function () {
    var director = cc.Director.getInstance();
    var size = director.getWinSize();
    var scene = DemoScene.create();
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
    // Between the hero's run and the wave of gems.
    menu.setPositionY(250);
    scene.addChild(menu);
    director.runWithScene(scene);
    log("demo: scene running; sound " + (audio.playEffect("res/click.wav") ? "playing" : "missing"));
})();
