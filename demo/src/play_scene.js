// The play scene: the hero runs over a tile-map field picking up gems against the clock while a
// slime patrols. Arrows or WASD move the hero; a click or a touch sends it to that point (a drag
// leads it). A gem is worth 10 points, with a sound, a burst of sparks and a "+10" that floats away;
// touching the slime costs 5 seconds. When the time is up the best score is kept and the round can
// start again. Escape goes back to the title.
var PlayScene = (function () {
    var SPEED = 320;         // points a second
    var PICK_RADIUS = 34;    // hero to gem, for a pick-up
    var HIT_RADIUS = 34;     // hero to slime, for a hit
    var GEM_POINTS = 10;
    var HIT_SECONDS = 5;
    var GEMS_ON_FIELD = 3;

    // Design points, y up (tests and tools read them).
    var layout = {
        start: {x: 300, y: 300},
        // The first gems: the first lies straight to the right of the hero.
        firstGems: [[450, 300], [980, 520], [160, 120]],
        field: {left: 40, right: 1096, bottom: 40, top: 560},
        bar: {y: 584, height: 56},
        gemIcon: {x: 30, y: 612},
        score: {x: 50, y: 612},
        clockIcon: {x: 530, y: 612},
        time: {x: 552, y: 612},
        starIcon: {x: 1000, y: 612},
        best: {x: 1020, y: 612},
        slimePatrol: [[700, 180], [1000, 180], [1000, 440], [700, 440]],
        hint: {x: 568, y: 24},
    };

    // Gems after the first few come from a fixed sequence, so every round is the same.
    function sequence(seed) {
        var state = seed >>> 0;
        return function () {
            state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
            return state / 4294967296;
        };
    }

    function distance(ax, ay, bx, by) {
        var dx = ax - bx, dy = ay - by;
        return Math.sqrt(dx * dx + dy * dy);
    }

    // From a point to the nearest point of the segment a-b: the hero's path over one frame, which is
    // long where frames come slowly (the hero would otherwise run past a gem between two of them).
    function distanceToPath(px, py, ax, ay, bx, by) {
        var dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        var t = length2 > 0 ? Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / length2)) : 0;
        return distance(px, py, ax + t * dx, ay + t * dy);
    }

    function create() {
        var K = GameKit;
        var difficulty = K.DIFFICULTIES[K.settings.difficulty()];
        var textures = cc.Director.getInstance().getTextureCache();
        var scene = new cc.Scene();
        var state = {score: 0, timeLeft: difficulty.seconds, over: false, invulnerable: 0, gemsTaken: 0,
                     keys: {}, target: null, moving: false};
        var random = sequence(20240611);

        // The field.
        var map = cc.TMXTiledMap.create("res/map/field.tmx");
        scene.addChild(map, 0);

        // Pollen drifting over the field: a particle system that runs all the time.
        var pollen = cc.ParticleSystem.createWithTotalParticles(40);
        pollen.setTexture(textures.addImage("res/spark.png"));
        pollen.setDuration(-1);
        pollen.setEmissionRate(6);
        pollen.setLife(7);
        pollen.setLifeVar(2);
        pollen.setAngle(20);
        pollen.setAngleVar(40);
        pollen.setSpeed(22);
        pollen.setSpeedVar(10);
        pollen.setStartSize(7);
        pollen.setStartSizeVar(3);
        pollen.setEndSize(3);
        pollen.setStartColor({r: 255, g: 250, b: 190, a: 170});
        pollen.setEndColor({r: 255, g: 250, b: 190, a: 0});
        pollen.setPosVar({x: 560, y: 260});
        K.place(pollen, 568, 300);
        scene.addChild(pollen, 3);

        // Gems.
        var gems = new cc.Node();
        scene.addChild(gems, 4);
        var gemTexture = textures.addImage("res/gem.png");
        function addGem(x, y) {
            var g = new cc.Sprite();
            g.initWithTexture(gemTexture);
            K.place(g, x, y);
            g.setScale(1.3);
            g.runAction(cc.RepeatForever.create(cc.Sequence.create(cc.ScaleTo.create(0.45, 1.5),
                                                                  cc.ScaleTo.create(0.45, 1.3))));
            gems.addChild(g);
            return g;
        }
        function nextGemPlace() {
            var f = layout.field;
            for (var tries = 0; tries < 20; ++tries) {
                var x = f.left + 30 + random() * (f.right - f.left - 60);
                var y = f.bottom + 30 + random() * (f.top - f.bottom - 60);
                if (distance(x, y, hero.getPositionX(), hero.getPositionY()) > 160) return [x, y];
            }
            return [x, y];
        }

        // The hero: a running animation of the sheet's frames while it moves.
        var frames = cc.SpriteFrameCache.getInstance();
        frames.addSpriteFrames("res/hero_sheet.plist");
        var strides = [];
        for (var i = 0; i < 4; ++i) strides.push(frames.getSpriteFrame("hero_" + i + ".png"));
        var hero = new cc.Sprite();
        hero.initWithSpriteFrame(strides[0]);
        K.place(hero, layout.start.x, layout.start.y);
        scene.addChild(hero, 6);
        var RUN_TAG = 7;
        var running = false;
        function setRunning(on) {
            if (on === running) return;
            running = on;
            if (on) {
                var run = cc.RepeatForever.create(cc.Animate.create(cc.Animation.createWithSpriteFrames(strides, 0.09)));
                run.setTag(RUN_TAG);
                hero.runAction(run);
            } else {
                hero.stopActionByTag(RUN_TAG);
                hero.setSpriteFrame(strides[0]);
            }
        }

        // The slime patrols a loop on the right.
        var slime = K.sprite("res/slime.png");
        var patrol = layout.slimePatrol;
        K.place(slime, patrol[0][0], patrol[0][1]);
        scene.addChild(slime, 5);
        var legs = [];
        for (i = 0; i < patrol.length; ++i) {
            var from = patrol[i], to = patrol[(i + 1) % patrol.length];
            legs.push(cc.MoveTo.create(distance(from[0], from[1], to[0], to[1]) / difficulty.enemySpeed,
                                       {x: to[0], y: to[1]}));
        }
        slime.runAction(cc.RepeatForever.create(cc.Sequence.create(legs)));
        slime.runAction(cc.RepeatForever.create(cc.Sequence.create(cc.ScaleTo.create(0.35, 1.12, 0.9),
                                                                   cc.ScaleTo.create(0.35, 0.94, 1.06))));

        // The top bar: score, time left, best score.
        var bar = cc.LayerColor.create({r: 8, g: 10, b: 24, a: 190}, K.WIDTH, layout.bar.height);
        K.place(bar, 0, layout.bar.y);
        scene.addChild(bar, 8);
        function icon(file, at) {
            var s = K.sprite(file);
            scene.addChild(K.place(s, at.x, at.y), 9);
            return s;
        }
        icon("res/gem.png", layout.gemIcon);
        icon("res/clock.png", layout.clockIcon);
        icon("res/star.png", layout.starIcon);
        function barLabel(text, at, colour) {
            var l = K.pixelLabel(text, colour);
            l.setAnchorPoint({x: 0, y: 0.5});
            scene.addChild(K.place(l, at.x, at.y), 9);
            return l;
        }
        var scoreLabel = barLabel("0", layout.score, K.WHITE);
        var timeLabel = barLabel(String(state.timeLeft), layout.time, K.WHITE);
        var bestLabel = barLabel(String(K.bestScore()), layout.best, K.GOLD);
        var shownTime = state.timeLeft;

        var hint = K.textLabel("Mũi tên / WASD hoặc bấm chuột để chạy  ·  Esc: về màn hình chính", 20, K.CREAM);
        scene.addChild(K.place(hint, layout.hint.x, layout.hint.y), 9);
        hint.runAction(cc.Sequence.create(cc.DelayTime.create(5), cc.FadeOut.create(1)));

        for (i = 0; i < layout.firstGems.length && i < GEMS_ON_FIELD; ++i)
            addGem(layout.firstGems[i][0], layout.firstGems[i][1]);

        function sparks(x, y) {
            var p = cc.ParticleSystem.createWithTotalParticles(36);
            p.setTexture(textures.addImage("res/spark.png"));
            p.setDuration(0.08);
            p.setEmissionRate(450);
            p.setLife(0.5);
            p.setLifeVar(0.2);
            p.setAngle(90);
            p.setAngleVar(180);
            p.setSpeed(170);
            p.setSpeedVar(60);
            p.setGravity({x: 0, y: -260});
            p.setStartSize(14);
            p.setEndSize(3);
            p.setStartColor({r: 140, g: 245, b: 255, a: 255});
            p.setEndColor({r: 255, g: 255, b: 255, a: 0});
            p.setAutoRemoveOnFinish(true);
            scene.addChild(K.place(p, x, y), 7);
        }
        function floatText(text, x, y, colour) {
            var l = K.pixelLabel(text, colour);
            scene.addChild(K.place(l, x, y + 20), 7);
            l.runAction(cc.Sequence.create(cc.Spawn.create(cc.MoveBy.create(0.7, {x: 0, y: 50}),
                                                           cc.FadeOut.create(0.7)),
                                           cc.RemoveSelf.create()));
        }

        function take(gem) {
            var x = gem.getPositionX(), y = gem.getPositionY();
            gem.stopAllActions();
            gem.removeFromParent();
            state.score += GEM_POINTS;
            state.gemsTaken += 1;
            scoreLabel.setString(String(state.score));
            scoreLabel.runAction(cc.Sequence.create(cc.ScaleTo.create(0.08, 1.3), cc.ScaleTo.create(0.12, 1)));
            sparks(x, y);
            floatText("+" + GEM_POINTS, x, y, K.GOLD);
            K.sound("pickup");
            var place = nextGemPlace();
            addGem(place[0], place[1]);
        }

        function hit() {
            state.invulnerable = 1.5;
            state.timeLeft = Math.max(0, state.timeLeft - HIT_SECONDS);
            K.sound("hit");
            hero.runAction(cc.Blink.create(1.2, 8));
            // Knocked back, away from the slime.
            var dx = hero.getPositionX() - slime.getPositionX(), dy = hero.getPositionY() - slime.getPositionY();
            var d = Math.max(1, Math.sqrt(dx * dx + dy * dy));
            moveHero(hero.getPositionX() + dx / d * 70, hero.getPositionY() + dy / d * 70);
            state.target = null;
            floatText("-" + HIT_SECONDS, hero.getPositionX(), hero.getPositionY(), {r: 255, g: 90, b: 90});
        }

        function moveHero(x, y) {
            var f = layout.field;
            K.place(hero, Math.max(f.left, Math.min(f.right, x)), Math.max(f.bottom, Math.min(f.top, y)));
        }

        function gameOver() {
            state.over = true;
            state.keys = {};
            state.target = null;
            setRunning(false);
            slime.stopAllActions();
            var record = K.recordScore(state.score);
            GameExtras.noteScore(state.score);
            K.sound("over");
            var shade = cc.LayerColor.create({r: 0, g: 0, b: 0, a: 170}, K.WIDTH, K.HEIGHT);
            scene.addChild(shade, 20);
            scene.addChild(K.place(K.textLabel("Hết giờ!", 56, K.GOLD), 568, 430), 21);
            scene.addChild(K.place(K.textLabel("Điểm: " + state.score, 36, K.WHITE), 568, 360), 21);
            if (record) {
                var line = K.place(K.textLabel("Kỷ lục mới!", 30, K.GOLD), 568, 310);
                line.runAction(cc.RepeatForever.create(cc.Sequence.create(cc.ScaleTo.create(0.4, 1.15),
                                                                          cc.ScaleTo.create(0.4, 1))));
                scene.addChild(line, 21);
                bestLabel.setString(String(state.score));
            }
            var again = K.textItem("Chơi lại", 34, function () { K.go(PlayScene.create()); });
            var home = K.textItem("Màn hình chính", 34, function () { K.go(TitleScene.create()); });
            scene.addChild(K.menu([again, home], [[440, 220], [700, 220]]), 21);
            api.nodes.again = again;
            api.nodes.home = home;
        }

        // Keys: held keys move the hero every frame; Escape leaves.
        var KEY = K.KEY;
        K.onKeys(scene, function (code) {
            if (code === KEY.ESCAPE) {
                K.go(TitleScene.create());
                return;
            }
            if (state.over) return;
            state.keys[code] = true;
            state.target = null;
        }, function (code) {
            delete state.keys[code];
        });
        // A click or a touch on the field: the hero runs there; a drag leads it.
        var touches = cc.EventListenerTouchOneByOne.create();
        touches.onTouchBegan = function (touch) {
            if (state.over) return false;
            var p = touch.getLocation();
            state.target = {x: p.x, y: p.y};
            return true;
        };
        touches.onTouchMoved = function (touch) {
            var p = touch.getLocation();
            if (!state.over) state.target = {x: p.x, y: p.y};
        };
        cc.Director.getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, scene);

        scene.update = function (dt) {
            if (state.over) return;
            var k = state.keys;
            var dx = (k[KEY.RIGHT] || k[KEY.D] ? 1 : 0) - (k[KEY.LEFT] || k[KEY.A] ? 1 : 0);
            var dy = (k[KEY.UP] || k[KEY.W] ? 1 : 0) - (k[KEY.DOWN] || k[KEY.S] ? 1 : 0);
            var step = SPEED * dt;
            var x = hero.getPositionX(), y = hero.getPositionY();
            if (dx || dy) {
                var n = Math.sqrt(dx * dx + dy * dy);
                dx = dx / n * step;
                dy = dy / n * step;
            } else if (state.target) {
                var d = distance(state.target.x, state.target.y, x, y);
                if (d <= step) {
                    dx = state.target.x - x;
                    dy = state.target.y - y;
                    state.target = null;
                } else {
                    dx = (state.target.x - x) / d * step;
                    dy = (state.target.y - y) / d * step;
                }
            }
            setRunning(dx !== 0 || dy !== 0);
            if (dx) hero.setFlippedX(dx < 0);
            moveHero(x + dx, y + dy);
            var fromX = x, fromY = y;
            x = hero.getPositionX();
            y = hero.getPositionY();

            var children = gems.getChildren();
            for (var i = 0; i < children.length; ++i) {
                if (distanceToPath(children[i].getPositionX(), children[i].getPositionY(), fromX, fromY, x, y) <
                    PICK_RADIUS)
                    take(children[i]);
            }
            if (state.invulnerable > 0) {
                state.invulnerable -= dt;
                if (state.invulnerable <= 0) hero.setVisible(true);
            } else if (distance(slime.getPositionX(), slime.getPositionY(), x, y) < HIT_RADIUS) {
                hit();
            }

            state.timeLeft -= dt;
            var whole = Math.max(0, Math.ceil(state.timeLeft));
            if (whole !== shownTime) {
                shownTime = whole;
                timeLabel.setString(String(whole));
                if (whole <= 10) timeLabel.setColor({r: 255, g: 90, b: 90});
            }
            if (state.timeLeft <= 0) gameOver();
        };
        scene.scheduleUpdate();

        var companion = GameExtras.decoratePlay(scene, hero);
        K.playMusic();
        api.nodes = {scene: scene, hero: hero, slime: slime, gems: gems, score: scoreLabel, time: timeLabel,
                     best: bestLabel, map: map, state: state, companion: companion};
        return scene;
    }

    var api = {create: create, layout: layout, nodes: null};
    return api;
})();
