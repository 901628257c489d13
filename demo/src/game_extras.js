// Parts of the demo game that use modules the game may not have yet: each switches on when its
// module is there and otherwise adds nothing. A part whose module misbehaves logs why and stays off,
// so the rest of the game goes on.
//   the UI panel (ccui): the player's name in a text field, the last scores in a list view, buttons;
//   the physics scene (cp): boxes and balls falling onto a slope;
//   the companion (sp): a skeleton of our own that waves on the title and follows the hero in play;
//   the 3D blocks (jsb 3D and 3D physics): cubes dropped onto a ground slab, seen from above.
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
        return typeof cp !== "undefined" && has(cp, ["Space", "Body", "CircleShape", "SegmentShape", "PolyShape"]);
    }
    function skeletonPresent() {
        return typeof sp !== "undefined" && !!sp.SkeletonAnimation &&
               typeof sp.SkeletonAnimation.createWithJsonFile === "function";
    }
    function blocksPresent() {
        return typeof jsb !== "undefined" && has(jsb, ["Sprite3D", "Physics3DWorld"]);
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
        // Earth brown; colours are 0-255 here as everywhere in the API.
        ground.drawSegment(slope[0], slope[1], 6, {r: 140, g: 102, b: 64, a: 255});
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
                var half = size / 2;
                var shape = round ? new cp.CircleShape(body, half, {x: 0, y: 0}) :
                                    new cp.PolyShape(body, [-half, -half, half, -half, half, half, -half, half],
                                                     {x: 0, y: 0});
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

    // ---- the 3D blocks: cubes dropped one after another fall onto a ground slab and rest there ----
    var BLOCKS = {cube: "res/cube.obj", slab: "res/slab.obj", slabSize: {x: 12, y: 1, z: 12}, drop: 7,
                  every: 0.5, most: 8, mask: 2};
    // A rigid body's frame: column-major, only moved (a bit turned for the cubes, so they tumble).
    function frameAt(x, y, z, turn) {
        var c = Math.cos(turn || 0), s = Math.sin(turn || 0);
        return [c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, x, y, z, 1];
    }
    function blocksScene() {
        var K = GameKit;
        var scene = new cc.Scene();
        // The world is the scene's own, so it steps with the scene's frames and goes with it.
        scene.initWithPhysics();
        scene.addChild(cc.LayerGradient.create({r: 70, g: 110, b: 150, a: 255}, {r: 16, g: 24, b: 40, a: 255}));
        scene.blocks = {cubes: [], ground: null, camera: null};
        guarded("3D scene", function () {
            var world = scene.getPhysics3DWorld();
            if (!world) throw new Error("the scene has no 3D physics world");
            var camera = cc.Camera.createPerspective(50, K.WIDTH / K.HEIGHT, 0.5, 100);
            camera.setCameraFlag(BLOCKS.mask);
            camera.setPosition3D({x: 0, y: 10, z: 12});
            camera.lookAt({x: 0, y: 0, z: 0}, {x: 0, y: 1, z: 0});
            scene.addChild(camera);
            // From above, front and left, as the models' own shading lights them.
            scene.addChild(cc.DirectionLight.create({x: -1, y: -1, z: -1}, {r: 255, g: 250, b: 235}));
            scene.addChild(cc.AmbientLight.create({r: 90, g: 90, b: 100}));
            function body(file, mass, size, frame) {
                var sprite = jsb.PhysicsSprite3D.create(file, {mass: mass, shape: jsb.Physics3DShape.createBox(size),
                                                              originalTransform: frame});
                if (!sprite) throw new Error("its model cannot be read from " + file);
                var rigid = sprite.getPhysicsObj();
                rigid.setFriction(0.8);
                rigid.setRestitution(0.2);
                if (mass > 0) {
                    // Continuous collision: where frames come slowly a step is long, and a falling cube
                    // would pass through the slab within one.
                    rigid.setCcdMotionThreshold(0.25);
                    rigid.setCcdSweptSphereRadius(0.4);
                }
                world.addPhysics3DObject(rigid);
                sprite.setCameraMask(BLOCKS.mask);
                scene.addChild(sprite, 1);
                return sprite;
            }
            // Its top at y = 0.
            scene.blocks.ground = body(BLOCKS.slab, 0, BLOCKS.slabSize, frameAt(0, -BLOCKS.slabSize.y / 2, 0));
            scene.blocks.camera = camera;
            var dropped = 0, since = BLOCKS.every;
            function drop() {
                // Spread over the slab, each a little turned, so they land apart and show their sides.
                var x = ((dropped * 7) % 5 - 2) * 1.1, z = ((dropped * 3) % 4 - 1.5) * 1.1;
                scene.blocks.cubes.push(body(BLOCKS.cube, 1, {x: 1, y: 1, z: 1},
                                             frameAt(x, BLOCKS.drop, z, 0.4 * dropped)));
                dropped += 1;
                return true;
            }
            var dropper = new cc.Node();
            dropper.update = function (dt) {
                if (dropped >= BLOCKS.most) return;
                since += dt;
                if (since < BLOCKS.every) return;
                since = 0;
                guarded("3D scene", drop) || (dropped = BLOCKS.most);  // a failed drop stops the dropping
            };
            scene.addChild(dropper);
            dropper.scheduleUpdate();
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
        if (blocksPresent()) items.push({text: "Khối 3D", open: function () { GameKit.go(blocksScene()); }});
        return items;
    }
    return {titleItems: titleItems, decorateTitle: decorateTitle, decoratePlay: decoratePlay, noteScore: noteScore,
            lastScores: lastScores, uiPresent: uiPresent, physicsPresent: physicsPresent,
            skeletonPresent: skeletonPresent, blocksPresent: blocksPresent, companion: COMPANION, blocks: BLOCKS,
            scenes: {ui: uiScene, physics: physicsScene, blocks: blocksScene}};
})();
