// The demo scene: a hero running over a tiled ground (frames of a sprite sheet, one stored rotated),
// a streak behind it, a wave of gems in a batch node and a progress ring. Everything moves with the
// scene's clock, so a frame at a given time always looks the same.
var DemoScene = (function () {
    var GROUND_TILES = 40;
    var GEMS = 24;

    // Where things are at time t (seconds since the scene started): tests read frames by them.
    var layout = {
        heroX: function (t) { return 120 + (t * 150) % 900; },
        heroY: function (t) { return 120 + 36 * Math.abs(Math.sin(t * 4)); },
        gemX: function (i) { return 80 + i * 40; },
        gemY: function (i, t) { return 360 + 50 * Math.sin(t * 2 + i * 0.5); },
        ringX: 1040,
        ringY: 540,
        ringPercent: function (t) { return (t * 40) % 100; },
        heroColour: [255, 110, 30],  // the body at its centre, near enough
    };

    function sprite(texture) {
        var s = new cc.Sprite();
        s.initWithTexture(texture);
        return s;
    }

    function create() {
        var director = cc.Director.getInstance();
        var textures = director.getTextureCache();
        director.setClearColor({r: 20, g: 24, b: 48, a: 255});
        var scene = new cc.Scene();

        // The ground: tiles of one texture, drawn at once by a batch node.
        var ground = cc.SpriteBatchNode.create("res/tile.png", GROUND_TILES);
        for (var i = 0; i < GROUND_TILES; ++i) {
            var t = sprite(ground.getTexture());
            t.setPositionX(16 + i * 32);
            t.setPositionY(48);
            ground.addChild(t);
        }
        scene.addChild(ground);

        // The gems: another batch node, moving in a wave.
        var gemTexture = textures.addImage("res/gem.png");
        var gems = cc.SpriteBatchNode.createWithTexture(gemTexture, GEMS);
        var gemSprites = [];
        for (i = 0; i < GEMS; ++i) {
            var g = sprite(gemTexture);
            g.setPositionX(layout.gemX(i));
            g.setPositionY(layout.gemY(i, 0));
            gems.addChild(g);
            gemSprites.push(g);
        }
        scene.addChild(gems);

        // The progress ring.
        var ring = cc.ProgressTimer.create(sprite(textures.addImage("res/ring.png")));
        ring.setType(0);
        ring.setPositionX(layout.ringX);
        ring.setPositionY(layout.ringY);
        scene.addChild(ring);

        // The hero: four frames of a sheet (the last stored rotated), with a streak behind it.
        var frames = cc.SpriteFrameCache.getInstance();
        frames.addSpriteFrames("res/hero_sheet.plist");
        var strides = [];
        for (i = 0; i < 4; ++i) strides.push(frames.getSpriteFrame("hero_" + i + ".png"));
        var streak = cc.MotionStreak.create(0.35, 2, 26, {r: 255, g: 220, b: 80}, "res/streak.png");
        scene.addChild(streak);
        var hero = new cc.Sprite();
        hero.initWithSpriteFrame(strides[0]);
        scene.addChild(hero);

        // One clock for all of it: the action's value is the time since the scene started.
        var lastX = layout.heroX(0);
        scene.runAction(cc.ActionFloat.create(1e6, 0, 1e6, function (t) {
            // Back at the start of the run: the streak starts anew rather than cross the screen.
            if (layout.heroX(t) < lastX) streak.reset();
            lastX = layout.heroX(t);
            hero.setSpriteFrame(strides[Math.floor(t * 8) % 4]);
            hero.setPositionX(layout.heroX(t));
            hero.setPositionY(layout.heroY(t));
            streak.setPositionX(layout.heroX(t) - 12);
            streak.setPositionY(layout.heroY(t) - 4);
            for (var k = 0; k < GEMS; ++k) gemSprites[k].setPositionY(layout.gemY(k, t));
            ring.setPercentage(layout.ringPercent(t));
        }));
        api.nodes = {scene: scene, hero: hero, ground: ground, gems: gems, ring: ring, streak: streak};
        return scene;
    }

    // The nodes of the scene made last (tools and tests look at them).
    var api = {create: create, layout: layout, nodes: null};
    return api;
})();
