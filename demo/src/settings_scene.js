// The settings screen: music and sound effects on or off, the difficulty (the length of a round and
// the enemy's speed), and back to the title. Escape goes back too.
var SettingsScene = (function () {
    var layout = {
        heading: {x: 568, y: 520},
        music: {x: 568, y: 400},
        sound: {x: 568, y: 330},
        difficulty: {x: 568, y: 260},
        back: {x: 568, y: 150},
    };
    var ON = "Bật", OFF = "Tắt";

    function create() {
        var K = GameKit;
        var s = K.settings;
        var scene = new cc.Scene();
        scene.addChild(cc.LayerGradient.create({r: 30, g: 40, b: 80, a: 255}, {r: 10, g: 12, b: 28, a: 255}));
        scene.addChild(K.place(K.textLabel("Cài đặt", 48, K.GOLD), layout.heading.x, layout.heading.y));

        function musicText() { return "Nhạc nền: " + (s.music() ? ON : OFF); }
        function soundText() { return "Hiệu ứng âm thanh: " + (s.sound() ? ON : OFF); }
        function difficultyText() { return "Độ khó: " + K.DIFFICULTIES[s.difficulty()].name; }

        var music = K.textItem(musicText(), 32, function (item) {
            s.setMusic(!s.music());
            item.setString(musicText());
        });
        var sound = K.textItem(soundText(), 32, function (item) {
            s.setSound(!s.sound());
            item.setString(soundText());
        });
        var difficulty = K.textItem(difficultyText(), 32, function (item) {
            s.setDifficulty((s.difficulty() + 1) % K.DIFFICULTIES.length);
            item.setString(difficultyText());
        });
        var back = K.textItem("Quay lại", 32, function () { K.go(TitleScene.create()); }, K.GOLD);
        scene.addChild(K.menu([music, sound, difficulty, back],
                              [[layout.music.x, layout.music.y], [layout.sound.x, layout.sound.y],
                               [layout.difficulty.x, layout.difficulty.y], [layout.back.x, layout.back.y]]));
        scene.addChild(K.place(K.textLabel(K.hasLocalStorage() ? "Cài đặt được lưu lại." :
                                           "Cài đặt giữ đến khi tắt game.", 20, {r: 150, g: 160, b: 200}),
                               568, 60));
        K.onKeys(scene, function (code) {
            if (code === K.KEY.ESCAPE) K.go(TitleScene.create());
        });
        api.nodes = {scene: scene, music: music, sound: sound, difficulty: difficulty, back: back};
        return scene;
    }

    var api = {create: create, layout: layout, nodes: null};
    return api;
})();
