// The smallest game: one scene of one colour with a greeting. The game program runs this file last,
// after the boot scripts (script/) and src/qz_secure_audio.js; every name here is read from the store.
(function () {
    var director = cc.Director.getInstance();
    // The game is drawn for 1136 x 640, the window's own size; a window of another shape shows all of it.
    var SHOW_ALL = 2;
    director.getOpenGLView().setDesignResolutionSize(1136, 640, SHOW_ALL);

    var scene = new cc.Scene();
    scene.addChild(cc.LayerColor.create({r: 40, g: 120, b: 200, a: 255}, 1136, 640));
    var hello = cc.Label.createWithSystemFont("Xin chào!", "DejaVu Sans", 64);
    hello.setPosition({x: 568, y: 320});
    scene.addChild(hello);
    director.runWithScene(scene);
    console.log("own game: first scene running");
})();
