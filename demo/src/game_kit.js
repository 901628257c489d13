// What every scene of the demo game uses: sizes, fonts, labels, menu items, sounds and music, scene
// changes, and the settings and best score (kept in sys.localStorage where the game has it).
var GameKit = (function () {
    var WIDTH = 1136, HEIGHT = 640;
    var FONT = "res/font/pixel.fnt";
    var TEXT_FONT = "DejaVu Sans";
    var SOUND = "res/sound/";
    var GOLD = {r: 255, g: 215, b: 60};
    var CREAM = {r: 255, g: 236, b: 170};
    var WHITE = {r: 255, g: 255, b: 255};
    var KEY_PREFIX = "demo.";

    // ---- storage: sys.localStorage when the game has it, else this run's memory ----
    var memory = {};
    function localStorage() {
        return typeof sys !== "undefined" && sys && sys.localStorage ? sys.localStorage : null;
    }
    function load(key, fallback) {
        var storage = localStorage();
        var value = storage ? storage.getItem(KEY_PREFIX + key) : memory[key];
        return value === null || value === undefined || value === "" ? fallback : String(value);
    }
    function save(key, value) {
        var storage = localStorage();
        if (storage)
            storage.setItem(KEY_PREFIX + key, String(value));
        else
            memory[key] = String(value);
    }

    var DIFFICULTIES = [
        {name: "Dễ", seconds: 60, enemySpeed: 60},
        {name: "Vừa", seconds: 45, enemySpeed: 90},
        {name: "Khó", seconds: 30, enemySpeed: 130},
    ];
    var settings = {
        music: function () { return load("music", "on") === "on"; },
        sound: function () { return load("sound", "on") === "on"; },
        difficulty: function () {
            var i = parseInt(load("difficulty", "1"), 10);
            return i >= 0 && i < DIFFICULTIES.length ? i : 1;
        },
        setMusic: function (on) {
            save("music", on ? "on" : "off");
            playMusic();
        },
        setSound: function (on) { save("sound", on ? "on" : "off"); },
        setDifficulty: function (i) { save("difficulty", String(i)); },
    };
    function bestScore() {
        var n = parseInt(load("best", "0"), 10);
        return n > 0 ? n : 0;
    }
    // True when the score is a new best (and is now kept as one).
    function recordScore(score) {
        if (score <= bestScore()) return false;
        save("best", String(score));
        return true;
    }

    // ---- sound ----
    function audio() { return cc.AudioEngine.getInstance(); }
    function sound(name) {
        if (settings.sound()) audio().playEffect(SOUND + name + ".wav");
    }
    // Starts the loop when music is on and it is not playing; stops it when music is off.
    function playMusic() {
        var a = audio();
        if (!settings.music()) {
            a.stopMusic();
        } else if (!a.isMusicPlaying()) {
            a.setMusicVolume(0.6);
            a.playMusic(SOUND + "music.wav", true);
        }
    }

    // ---- nodes ----
    function place(node, x, y) {
        node.setPositionX(x);
        node.setPositionY(y);
        return node;
    }
    // Text of the game's own bitmap font (digits, capitals and a few signs). Its page is sampled
    // without smoothing, so scaled text keeps its square pixels.
    var fontPageReady = false;
    function pixelLabel(text, colour) {
        if (!fontPageReady) {
            var page = cc.Director.getInstance().getTextureCache().addImage("res/font/pixel.png");
            if (page) page.setAliasTexParameters();
            fontPageReady = true;
        }
        var label = cc.Label.createWithBMFont(FONT, String(text));
        label.setColor(colour || WHITE);
        return label;
    }
    // Any text (the game's Vietnamese texts need the system font's letters).
    function textLabel(text, size, colour) {
        var label = cc.Label.createWithSystemFont(String(text), TEXT_FONT, size);
        label.setColor(colour || WHITE);
        return label;
    }
    function sprite(file) {
        var s = new cc.Sprite();
        s.initWithTexture(cc.Director.getInstance().getTextureCache().addImage(file));
        return s;
    }
    // A menu item of text; the click sound plays before the callback.
    function textItem(text, size, callback, colour) {
        var item = new cc.MenuItemLabel();
        item.initWithLabel(textLabel(text, size, colour || CREAM), function () {
            sound("click");
            callback(item);
        });
        return item;
    }
    // A menu of items placed at the given points (a menu sits at the scene's origin).
    function menu(items, points) {
        var m = new cc.Menu();
        m.initWithArray(items);
        place(m, 0, 0);
        for (var i = 0; i < items.length; ++i) place(items[i], points[i][0], points[i][1]);
        return m;
    }

    // ---- scenes ----
    var FADE = 0.4;
    var BLACK = {r: 0, g: 0, b: 0};
    function go(scene) {
        var director = cc.Director.getInstance();
        if (!director.getRunningScene()) {
            director.runWithScene(scene);
            return;
        }
        director.replaceScene(cc.TransitionFade.create(FADE, scene, BLACK));
    }
    // A keyboard listener that lives as long as the node.
    function onKeys(node, pressed, released) {
        var keys = cc.EventListenerKeyboard.create();
        keys._onKeyPressed = function (code) { if (pressed) pressed(code); };
        keys._onKeyReleased = function (code) { if (released) released(code); };
        cc.Director.getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, node);
        return keys;
    }

    var KEY = {ESCAPE: 6, LEFT: 26, RIGHT: 27, UP: 28, DOWN: 29, SPACE: 59, ENTER: 164, A: 124, D: 127, S: 142,
               W: 146, P: 139};

    return {
        WIDTH: WIDTH, HEIGHT: HEIGHT, GOLD: GOLD, CREAM: CREAM, WHITE: WHITE, KEY: KEY, FADE: FADE,
        DIFFICULTIES: DIFFICULTIES, settings: settings, bestScore: bestScore, recordScore: recordScore,
        hasLocalStorage: function () { return !!localStorage(); },
        load: load, save: save,
        sound: sound, playMusic: playMusic, place: place, pixelLabel: pixelLabel, textLabel: textLabel,
        sprite: sprite, textItem: textItem, menu: menu, go: go, onKeys: onKeys,
        textFontName: function () { return TEXT_FONT; },
    };
})();
