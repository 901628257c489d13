// The demo game: a title scene with the menu, a settings screen and a play scene (see src/).
require("src/demo_scene.js");
require("src/game_kit.js");
require("src/game_extras.js");
require("src/title_scene.js");
require("src/settings_scene.js");
require("src/play_scene.js");
(function () {
    var director = cc.Director.getInstance();
    director.setDisplayStats(false);
    // The game is drawn for 1136 x 640; a window of another shape (full screen) shows all of it.
    var SHOW_ALL = 2;
    director.getOpenGLView().setDesignResolutionSize(GameKit.WIDTH, GameKit.HEIGHT, SHOW_ALL);
    GameKit.go(TitleScene.create());
    console.log("demo: title scene running; best score " + GameKit.bestScore() +
        (GameKit.hasLocalStorage() ? " (kept in sys.localStorage)" : " (kept for this run: no sys.localStorage)"));
})();
