// The title scene: the running hero of the demo scene under the game's name, the menu (play,
// settings, quit), the best score and, with the skeleton module, the waving companion. Enter or
// Space starts a game too.
var TitleScene = (function () {
    var NAME = "TORVIK VEL MARANT";
    // Where things are (tests and tools read them): design points, y up.
    var layout = {
        title: {x: 568, y: 520},
        subtitle: {x: 568, y: 468},
        play: {x: 400, y: 250},
        settings: {x: 568, y: 250},
        quit: {x: 736, y: 250},
        extras: {y: 196},
        best: {x: 24, y: 612},
        companion: {x: 1060, y: 200},  // its feet, when the skeleton module is there
    };

    function create() {
        var scene = DemoScene.create();
        var K = GameKit;

        var title = K.place(K.pixelLabel(NAME, K.GOLD), layout.title.x, layout.title.y);
        title.setScale(2);
        scene.addChild(title, 10);
        // A slow pulse, so the title lives.
        title.runAction(cc.RepeatForever.create(cc.Sequence.create([cc.ScaleTo.create(1.2, 2.1),
                                                                    cc.ScaleTo.create(1.2, 2)])));
        scene.addChild(K.place(K.textLabel("Nhặt ngọc, tránh quái, lập kỷ lục!", 26, K.CREAM), layout.subtitle.x,
                               layout.subtitle.y), 10);

        var best = new cc.Node();
        var star = K.place(K.sprite("res/star.png"), 12, 0);
        best.addChild(star);
        var bestText = K.pixelLabel(String(K.bestScore()), K.GOLD);
        bestText.setAnchorPoint({x: 0, y: 0.5});
        best.addChild(K.place(bestText, 32, 0));
        scene.addChild(K.place(best, layout.best.x, layout.best.y), 10);

        var items = [
            K.textItem("Chơi", 36, function () { K.go(PlayScene.create()); }),
            K.textItem("Cài đặt", 36, function () { K.go(SettingsScene.create()); }),
            K.textItem("Thoát", 36, function () { close(); }),
        ];
        var points = [[layout.play.x, layout.play.y], [layout.settings.x, layout.settings.y],
                      [layout.quit.x, layout.quit.y]];
        // Later parts of the game join the menu on a second row when their modules are there.
        var extras = GameExtras.titleItems();
        for (var i = 0; i < extras.length; ++i) {
            items.push(K.textItem(extras[i].text, 26, extras[i].open));
            points.push([568 + (i - (extras.length - 1) / 2) * 220, layout.extras.y]);
        }
        scene.addChild(K.menu(items, points), 10);
        var companion = GameExtras.decorateTitle(scene);

        K.onKeys(scene, function (code) {
            if (code === K.KEY.ENTER || code === K.KEY.SPACE) K.go(PlayScene.create());
        });
        K.playMusic();
        api.nodes = {scene: scene, title: title, best: bestText, companion: companion};
        return scene;
    }

    var api = {create: create, layout: layout, name: NAME, nodes: null};
    return api;
})();
