// Parts of the demo game that use modules the game may not have yet: each switches on when its
// module is there and otherwise adds nothing. A part whose module misbehaves logs why and stays off,
// so the rest of the game goes on.
//   the UI panel (ccui): the player's name in a text field, the last scores in a list view, buttons;
//   the physics scene (cp): boxes and balls falling onto a slope;
//   the companion (sp): a skeleton of our own that waves on the title and follows the hero in play.
// Settings, the best score, the player's name and the last scores use sys.localStorage through
// GameKit when the game has it.
var GameExtras = (function () {
    function has(namespace, names) {
        if (!namespace) return false;
        for (var i = 0; i < names.length; ++i)
            if (typeof namespace[names[i]] !== "function") return false;
        return true;
    }
    function uiPresent() {
        return typeof ccui !== "undefined" && has(ccui, ["Button", "ListView", "Text", "TextField"]);
    }
    function physicsPresent() {
        return typeof cp !== "undefined" && has(cp, ["Space", "Body", "CircleShape", "SegmentShape", "BoxShape"]);
    }
    function skeletonPresent() {
        return typeof sp !== "undefined" && !!sp.SkeletonAnimation &&
               typeof sp.SkeletonAnimation.createWithJsonFile === "function";
    }
    function guarded(what, make) {
        try {
            return make();
        } catch (e) {
            console.log("demo: the " + what + " is off: " + e);
            return null;
        }
    }

    // ---- last scores (shown by the UI panel) ----
    var LAST = 5;
    function lastScores() {
        var text = GameKit.load("last", "");
        return text ? text.split(",").map(function (s) { return parseInt(s, 10) || 0; }) : [];
    }
    function noteScore(score) {
        var list = lastScores();
        list.unshift(score);
        GameKit.save("last", list.slice(0, LAST).join(","));
    }

    // ---- the UI panel ----
    function backItem() {
        return GameKit.textItem("Quay lại", 30, function () { GameKit.go(TitleScene.create()); }, GameKit.GOLD);
    }
    function uiScene() {
        var K = GameKit;
        var scene = new cc.Scene();
        scene.addChild(cc.LayerGradient.create({r: 24, g: 52, b: 64, a: 255}, {r: 8, g: 16, b: 28, a: 255}));
        guarded("UI panel", function () {
            var heading = ccui.Text.create("Người chơi", K.textFontName(), 44);
            heading.setColor(K.GOLD);
            scene.addChild(K.place(heading, 568, 560));

            var name = ccui.TextField.create("Nhập tên của bạn", K.textFontName(), 32);
            name.setMaxLengthEnabled(true);
            name.setMaxLength(16);
            name.setString(K.load("name", ""));
            name.addEventListener(function (sender) { K.save("name", sender.getString()); });
            scene.addChild(K.place(name, 568, 480));

            var list = ccui.ListView.create();
            list.setDirection(1);  // vertical
            list.setContentSize({width: 360, height: 220});
            list.setItemsMargin(6);
            var scores = lastScores();
            if (!scores.length) scores = ["Chưa có ván nào"];
            for (var i = 0; i < scores.length; ++i) {
                var line = ccui.Text.create(typeof scores[i] === "number" ? "Ván " + (i + 1) + ": " + scores[i] :
                                            scores[i], K.textFontName(), 28);
                list.pushBackCustomItem(line);
            }
            K.place(list, 388, 200);
            scene.addChild(list);

            var reset = ccui.Button.create();
            reset.setTitleText("Xóa kỷ lục");
            reset.setTitleFontSize(28);
            reset.addClickEventListener(function () {
                K.sound("click");
                K.save("best", "0");
                K.save("last", "");
                K.go(uiScene());
            });
            scene.addChild(K.place(reset, 568, 150));
        });
        scene.addChild(K.menu([backItem()], [[568, 80]]));
        K.onKeys(scene, function (code) {
            if (code === K.KEY.ESCAPE) K.go(TitleScene.create());
        });
        return scene;
    }

    // ---- the physics scene: boxes and balls fall onto a slope and roll off ----
    function physicsScene() {
        var K = GameKit;
        var scene = new cc.Scene();
        scene.addChild(cc.LayerGradient.create({r: 40, g: 30, b: 70, a: 255}, {r: 12, g: 10, b: 28, a: 255}));
        var slope = [{x: 120, y: 420}, {x: 900, y: 140}];
        var ground = cc.DrawNode.create();
        ground.drawSegment(slope[0], slope[1], 6, {r: 0.55, g: 0.4, b: 0.25, a: 1});
        scene.addChild(ground);
        guarded("physics scene", function () {
            var space = new cp.Space();
            space.setGravity({x: 0, y: -500});
            var edge = new cp.SegmentShape(space.getStaticBody(), slope[0], slope[1], 6);
            edge.setFriction(0.8);
            edge.setElasticity(0.3);
            space.addStaticShape ? space.addStaticShape(edge) : space.addShape(edge);
            var bodies = [];
            var dropped = 0;
            function drop() {
                var round = dropped % 2 === 0, size = 26, mass = 1;
                var body = new cp.Body(mass, round ? cp.momentForCircle(mass, 0, size / 2, {x: 0, y: 0}) :
                                                     cp.momentForBox(mass, size, size));
                body.setPosition({x: 200 + (dropped * 97) % 500, y: 660});
                space.addBody(body);
                var shape = round ? new cp.CircleShape(body, size / 2, {x: 0, y: 0}) :
                                    new cp.BoxShape(body, size, size);
                shape.setFriction(0.6);
                shape.setElasticity(0.3);
                space.addShape(shape);
                var sprite = K.sprite(round ? "res/gem.png" : "res/tile.png");
                scene.addChild(sprite, 2);
                bodies.push({body: body, shape: shape, sprite: sprite});
                dropped += 1;
            }
            var sinceDrop = 1;
            scene.update = function (dt) {
                sinceDrop += dt;
                if (sinceDrop > 0.6 && bodies.length < 24) {
                    sinceDrop = 0;
                    drop();
                }
                space.step(Math.min(dt, 1 / 30));
                for (var i = bodies.length - 1; i >= 0; --i) {
                    var b = bodies[i], p = b.body.getPosition();
                    if (p.y < -60) {  // off the slope and out of sight: room for the next
                        space.removeShape(b.shape);
                        space.removeBody(b.body);
                        b.sprite.removeFromParent();
                        bodies.splice(i, 1);
                        continue;
                    }
                    K.place(b.sprite, p.x, p.y);
                    b.sprite.setRotation(-b.body.getAngle() * 180 / Math.PI);
                }
            };
            scene.scheduleUpdate();
        });
        scene.addChild(K.menu([backItem()], [[1040, 600]]), 5);
        K.onKeys(scene, function (code) {
            if (code === K.KEY.ESCAPE) K.go(TitleScene.create());
        });
        return scene;
    }

    // ---- the companion: a skeleton with an "idle" (breathing, waving) and a "walk" animation ----
    var COMPANION = {data: "res/companion/companion.json", atlas: "res/companion/companion.atlas"};
    function companion(animation) {
        var node = sp.SkeletonAnimation.createWithJsonFile(COMPANION.data, COMPANION.atlas);
        if (!node) throw new Error("its skeleton cannot be read from " + COMPANION.data);
        // A short blend between standing and walking, so a start or a stop does not jump.
        node.setMix("idle", "walk", 0.15);
        node.setMix("walk", "idle", 0.2);
        play(node, animation);
        return node;
    }
    function play(node, animation) {
        if (node.playing === animation) return;
        if (!node.setAnimation(0, animation, true)) throw new Error("it has no animation " + animation);
        node.playing = animation;
    }
    // On the title it stands at the right of the menu and waves; returns the node (null when off).
    function decorateTitle(scene) {
        if (!skeletonPresent()) return null;
        return guarded("companion", function () {
            var node = companion("idle");
            GameKit.place(node, TitleScene.layout.companion.x, TitleScene.layout.companion.y);
            scene.addChild(node, 10);
            return node;
        });
    }
    // In play it trails the hero, half size and under it, a little faster than the hero so it keeps
    // up, walking while it moves and standing once it has rested a moment.
    var FOLLOW = {behind: 56, below: 26, speed: 360, rest: 0.15, scale: 0.5};
    function decoratePlay(scene, hero) {
        if (!skeletonPresent() || !hero) return null;
        return guarded("companion", function () {
            var node = companion("idle");
            node.setScale(FOLLOW.scale);
            var side = -1;  // the side of the hero it stands on: behind it
            function spot() {
                return {x: hero.getPositionX() + side * FOLLOW.behind, y: hero.getPositionY() - FOLLOW.below};
            }
            var start = spot();
            GameKit.place(node, start.x, start.y);
            scene.addChild(node, 5);
            var still = 0;
            var follower = new cc.Node();
            follower.update = function (dt) {
                side = hero.isFlippedX() ? 1 : -1;
                var to = spot(), x = node.getPositionX(), y = node.getPositionY();
                var dx = to.x - x, dy = to.y - y, d = Math.sqrt(dx * dx + dy * dy);
                if (d > 0.5) {
                    var step = Math.min(d, FOLLOW.speed * dt);
                    GameKit.place(node, x + dx / d * step, y + dy / d * step);
                    if (Math.abs(dx) > 1) node.setScaleX(dx < 0 ? -FOLLOW.scale : FOLLOW.scale);
                    still = 0;
                    play(node, "walk");
                } else if ((still += dt) >= FOLLOW.rest) {
                    play(node, "idle");
                }
            };
            scene.addChild(follower);
            follower.scheduleUpdate();
            return node;
        });
    }

    function titleItems() {
        var items = [];
        if (uiPresent()) items.push({text: "Người chơi", open: function () { GameKit.go(uiScene()); }});
        if (physicsPresent()) items.push({text: "Vật lý", open: function () { GameKit.go(physicsScene()); }});
        return items;
    }
    return {titleItems: titleItems, decorateTitle: decorateTitle, decoratePlay: decoratePlay, noteScore: noteScore,
            lastScores: lastScores, uiPresent: uiPresent, physicsPresent: physicsPresent,
            skeletonPresent: skeletonPresent, companion: COMPANION,
            scenes: {ui: uiScene, physics: physicsScene}};
})();
