// Actions run by the director's action manager on nodes of a running scene: eased progress against
// the published curves, positions, opacities and visibility at chosen times, reverses, clones,
// finished actions leaving the manager, actions pausing with a node that leaves the scene, follow.
// Own scope: the script tests share one global when run together.
(function () {
var scene = __test.actions.scene();
assert(scene && scene.isRunning(), "a running scene");
var mine = [];
function addNode() {
    var n = new cc.Node();
    scene.addChild(n);
    mine.push(n);
    assert(n.isRunning());
    return n;
}
function near(actual, expected, tolerance, what) {
    if (!(Math.abs(actual - expected) <= tolerance))
        fail((what ? what + ": " : "") + "expected " + expected + " (within " + tolerance + "), got " + actual);
}

// ---- the curves, as published (t: elapsed, b: start, c: change, d: duration) ----
var P = {
    quadIn: function (t, b, c, d) { return c * (t /= d) * t + b; },
    quadOut: function (t, b, c, d) { return -c * (t /= d) * (t - 2) + b; },
    quadInOut: function (t, b, c, d) {
        if ((t /= d / 2) < 1) return c / 2 * t * t + b;
        return -c / 2 * ((--t) * (t - 2) - 1) + b;
    },
    cubicIn: function (t, b, c, d) { return c * (t /= d) * t * t + b; },
    cubicOut: function (t, b, c, d) { return c * ((t = t / d - 1) * t * t + 1) + b; },
    cubicInOut: function (t, b, c, d) {
        if ((t /= d / 2) < 1) return c / 2 * t * t * t + b;
        return c / 2 * ((t -= 2) * t * t + 2) + b;
    },
    quartIn: function (t, b, c, d) { return c * (t /= d) * t * t * t + b; },
    quartOut: function (t, b, c, d) { return -c * ((t = t / d - 1) * t * t * t - 1) + b; },
    quartInOut: function (t, b, c, d) {
        if ((t /= d / 2) < 1) return c / 2 * t * t * t * t + b;
        return -c / 2 * ((t -= 2) * t * t * t - 2) + b;
    },
    quintIn: function (t, b, c, d) { return c * (t /= d) * t * t * t * t + b; },
    quintOut: function (t, b, c, d) { return c * ((t = t / d - 1) * t * t * t * t + 1) + b; },
    quintInOut: function (t, b, c, d) {
        if ((t /= d / 2) < 1) return c / 2 * t * t * t * t * t + b;
        return c / 2 * ((t -= 2) * t * t * t * t + 2) + b;
    },
    sineIn: function (t, b, c, d) { return -c * Math.cos(t / d * (Math.PI / 2)) + c + b; },
    sineOut: function (t, b, c, d) { return c * Math.sin(t / d * (Math.PI / 2)) + b; },
    sineInOut: function (t, b, c, d) { return -c / 2 * (Math.cos(Math.PI * t / d) - 1) + b; },
    expoIn: function (t, b, c, d) { return t == 0 ? b : c * Math.pow(2, 10 * (t / d - 1)) + b; },
    expoOut: function (t, b, c, d) { return t == d ? b + c : c * (-Math.pow(2, -10 * t / d) + 1) + b; },
    expoInOut: function (t, b, c, d) {
        if (t == 0) return b;
        if (t == d) return b + c;
        if ((t /= d / 2) < 1) return c / 2 * Math.pow(2, 10 * (t - 1)) + b;
        return c / 2 * (-Math.pow(2, -10 * --t) + 2) + b;
    },
    circIn: function (t, b, c, d) { return -c * (Math.sqrt(1 - (t /= d) * t) - 1) + b; },
    circOut: function (t, b, c, d) { return c * Math.sqrt(1 - (t = t / d - 1) * t) + b; },
    circInOut: function (t, b, c, d) {
        if ((t /= d / 2) < 1) return -c / 2 * (Math.sqrt(1 - t * t) - 1) + b;
        return c / 2 * (Math.sqrt(1 - (t -= 2) * t) + 1) + b;
    },
    elasticIn: function (t, b, c, d, p) {
        if (t == 0) return b;
        if ((t /= d) == 1) return b + c;
        var a = c, s = p / 4;
        return -(a * Math.pow(2, 10 * (t -= 1)) * Math.sin((t * d - s) * (2 * Math.PI) / p)) + b;
    },
    elasticOut: function (t, b, c, d, p) {
        if (t == 0) return b;
        if ((t /= d) == 1) return b + c;
        var a = c, s = p / 4;
        return a * Math.pow(2, -10 * t) * Math.sin((t * d - s) * (2 * Math.PI) / p) + c + b;
    },
    elasticInOut: function (t, b, c, d, p) {
        if (t == 0) return b;
        if ((t /= d / 2) == 2) return b + c;
        var a = c, s = p / 4;
        if (t < 1) return -0.5 * (a * Math.pow(2, 10 * (t -= 1)) * Math.sin((t * d - s) * (2 * Math.PI) / p)) + b;
        return a * Math.pow(2, -10 * (t -= 1)) * Math.sin((t * d - s) * (2 * Math.PI) / p) * 0.5 + c + b;
    },
    backIn: function (t, b, c, d) { var s = 1.70158; return c * (t /= d) * t * ((s + 1) * t - s) + b; },
    backOut: function (t, b, c, d) { var s = 1.70158; return c * ((t = t / d - 1) * t * ((s + 1) * t + s) + 1) + b; },
    backInOut: function (t, b, c, d) {
        var s = 1.70158;
        if ((t /= d / 2) < 1) return c / 2 * (t * t * (((s *= 1.525) + 1) * t - s)) + b;
        return c / 2 * ((t -= 2) * t * (((s *= 1.525) + 1) * t + s) + 2) + b;
    },
    bounceOut: function (t, b, c, d) {
        if ((t /= d) < 1 / 2.75) return c * (7.5625 * t * t) + b;
        if (t < 2 / 2.75) return c * (7.5625 * (t -= 1.5 / 2.75) * t + 0.75) + b;
        if (t < 2.5 / 2.75) return c * (7.5625 * (t -= 2.25 / 2.75) * t + 0.9375) + b;
        return c * (7.5625 * (t -= 2.625 / 2.75) * t + 0.984375) + b;
    },
    bounceIn: function (t, b, c, d) { return c - P.bounceOut(d - t, 0, c, d) + b; },
    bounceInOut: function (t, b, c, d) {
        if (t < d / 2) return P.bounceIn(t * 2, 0, c, d) * 0.5 + b;
        return P.bounceOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
    },
};
// Progress curves on [0, 1] (start 0, change 1, duration 1); the rate and Bezier curves are the
// engine's own: a power of the progress, and a cubic Bezier of four control values.
function curve(name) { return function (t) { return P[name](t, 0, 1, 1, 0.3); }; }
function elastic(name, period) { return function (t) { return P[name](t, 0, 1, 1, period); }; }
function bezier(p0, p1, p2, p3) {
    return function (t) { var u = 1 - t; return u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3; };
}
var rate = 2.5;
// The engine's clock: single-precision seconds, starting at the float epsilon on an action's first
// frame and adding each frame's time after it (so a steep curve is checked where it really is).
var FIRST = 1.1920928955078125e-7;
function clock(steps) {
    var t = FIRST, out = [t];
    steps.forEach(function (dt) { t = Math.fround(t + Math.fround(dt)); out.push(t); });
    return out;
}
var EASES = [
    ["EaseQuadraticActionIn", curve("quadIn")], ["EaseQuadraticActionOut", curve("quadOut")],
    ["EaseQuadraticActionInOut", curve("quadInOut")],
    ["EaseCubicActionIn", curve("cubicIn")], ["EaseCubicActionOut", curve("cubicOut")],
    ["EaseCubicActionInOut", curve("cubicInOut")],
    ["EaseQuarticActionIn", curve("quartIn")], ["EaseQuarticActionOut", curve("quartOut")],
    ["EaseQuarticActionInOut", curve("quartInOut")],
    ["EaseQuinticActionIn", curve("quintIn")], ["EaseQuinticActionOut", curve("quintOut")],
    ["EaseQuinticActionInOut", curve("quintInOut")],
    ["EaseSineIn", curve("sineIn")], ["EaseSineOut", curve("sineOut")], ["EaseSineInOut", curve("sineInOut")],
    ["EaseExponentialIn", curve("expoIn")], ["EaseExponentialOut", curve("expoOut")],
    ["EaseExponentialInOut", curve("expoInOut")],
    ["EaseCircleActionIn", curve("circIn")], ["EaseCircleActionOut", curve("circOut")],
    ["EaseCircleActionInOut", curve("circInOut")],
    ["EaseBackIn", curve("backIn")], ["EaseBackOut", curve("backOut")], ["EaseBackInOut", curve("backInOut")],
    ["EaseBounceIn", curve("bounceIn")], ["EaseBounceOut", curve("bounceOut")],
    ["EaseBounceInOut", curve("bounceInOut")],
    // The period left out is 0.3.
    ["EaseElasticIn", elastic("elasticIn", 0.3)], ["EaseElasticOut", elastic("elasticOut", 0.3)],
    ["EaseElasticInOut", elastic("elasticInOut", 0.3)],
    ["EaseElasticOut", elastic("elasticOut", 0.45), 0.45],
    ["EaseIn", function (t) { return Math.pow(t, rate); }, rate],
    ["EaseOut", function (t) { return Math.pow(t, 1 / rate); }, rate],
    ["EaseInOut", function (t) { t *= 2; return t < 1 ? 0.5 * Math.pow(t, rate) : 1 - 0.5 * Math.pow(2 - t, rate); }, rate],
];
function makeEase(row, inner) {
    return row.length > 2 ? cc[row[0]].create(inner, row[2]) : cc[row[0]].create(inner);
}

// ---- every curve, sampled each tenth of a second of a one-second run from 0 to 100 ----
(function () {
    var node = addNode();
    var runs = EASES.map(function (row) {
        var run = {row: row, values: []};
        var inner = cc.ActionFloat.create(1, 0, 100, function (v) { run.values.push(v); });
        run.action = makeEase(row, inner);
        assertEq(run.action._className, row[0]);
        node.runAction(run.action);
        return run;
    });
    var bez = {row: ["EaseBezierAction", bezier(0, 0.9, 0.1, 1)], values: []};
    bez.action = cc.EaseBezierAction.create(cc.ActionFloat.create(1, 0, 100, function (v) { bez.values.push(v); }));
    bez.action.setBezierParamer(0, 0.9, 0.1, 1);
    // A rejected parameter leaves the curve as it was.
    assertThrows(function () { bez.action.setBezierParamer(0, NaN, 1, 1); },
                 "js_engine_EaseBezierAction_setBezierParamer : Error processing arguments");
    node.runAction(bez.action);
    runs.push(bez);
    assertEq(node.getNumberOfRunningActions(), runs.length);

    __test.step(0);  // the first frame of an action starts its clock
    for (var k = 1; k <= 9; ++k) __test.step(0.1);
    var times = clock([0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1]);
    runs.forEach(function (run) {
        var f = run.row[1];
        assertEq(run.values.length, 10, run.row[0] + " steps");
        for (var k = 0; k <= 9; ++k) near(run.values[k], 100 * f(times[k]), 5e-3, run.row[0] + " at " + times[k]);
        assert(!run.action.isDone(), run.row[0] + " still running");
    });
    __test.step(0.1, 2);
    runs.forEach(function (run) {
        near(run.values[run.values.length - 1], 100, 1e-4, run.row[0] + " ends at its end");
    });
    // Finished actions have left the manager (which held the only reference to them).
    assertEq(node.getNumberOfRunningActions(), 0);
})();

// ---- positions: an eased action that moves a node, and its reverse, which retraces the path ----
(function () {
    var there = addNode(), back = addNode();
    there.setPositionX(0);
    back.setPositionX(0);
    // x from 10 to 90 along the sine-out curve; the reverse from 90 to 10 along sine-in.
    var forward = cc.EaseSineOut.create(cc.ActionFloat.create(0.5, 10, 90, function (v) { there.setPositionX(v); }));
    var reverse = forward.reverse();
    assertEq(reverse._className, "EaseSineIn");
    reverse.getInnerAction().initWithDuration(0.5, 90, 10, function (v) { back.setPositionX(v); });
    there.runAction(forward);
    back.runAction(reverse);
    __test.step(0);
    var path = [], retraced = [];
    for (var k = 1; k <= 4; ++k) {
        __test.step(0.1);
        path.push(there.getPositionX());
        retraced.push(back.getPositionX());
        near(there.getPositionX(), 10 + 80 * Math.sin(k / 5 * Math.PI / 2), 2e-3, "sine-out position at " + k / 5);
    }
    // The reverse at time t is where the forward run was at 0.5 - t.
    for (var k = 1; k <= 3; ++k) near(retraced[k - 1], path[4 - k], 2e-3, "reverse at " + k / 10);
    __test.step(0.1, 2);
    assertEq(there.getPositionX(), 90);
    assertEq(back.getPositionX(), 10);

    // Every fixed curve reverses into its mirror: at time t the reverse run is where the forward
    // run is at 1 - t.
    EASES.forEach(function (row) {
        if (/^Ease(In|Out|InOut)$/.test(row[0])) return;  // rate curves reverse with the reciprocal rate
        var fwd = [], rev = [];
        var a = makeEase(row, cc.ActionFloat.create(1, 0, 100, function (v) { fwd.push(v); }));
        var r = a.reverse();
        assert(r, row[0] + " has a reverse");
        r.getInnerAction().initWithDuration(1, 100, 0, function (v) { rev.push(v); });
        var n = addNode();
        n.runAction(a);
        n.runAction(r);
        __test.step(0);
        __test.step(0.25, 3);
        var times = clock([0.25, 0.25, 0.25]), f = row[1];
        for (var i = 0; i <= 3; ++i) {
            near(fwd[i], 100 * f(times[i]), 5e-3, row[0] + " at " + times[i]);
            near(rev[i], 100 * f(1 - times[i]), 5e-3, row[0] + " reversed at " + times[i]);
        }
        n.stopAllActions();
    });
    var rateRev = cc.EaseIn.create(cc.ActionFloat.create(1, 0, 1, null), 4).reverse();
    assertEq([rateRev._className, rateRev.getRate()], ["EaseOut", 0.25]);
})();

// ---- opacity: a fade along a curve, narrowed to 8 bits; overshooting curves stay in range ----
(function () {
    var node = addNode(), over = addNode(), under = addNode();
    node.setOpacity(200);
    over.setOpacity(0);
    under.setOpacity(255);
    node.runAction(cc.EaseQuadraticActionIn.create(cc.FadeTo.create(1, 50)));
    over.runAction(cc.EaseBackOut.create(cc.FadeTo.create(1, 250)));
    under.runAction(cc.EaseBackIn.create(cc.FadeTo.create(1, 5)));
    __test.step(0);
    var overPeak = 0, underLow = 255;
    for (var k = 1; k <= 9; ++k) {
        __test.step(0.1);
        var expected = Math.trunc(200 - 150 * P.quadIn(k / 10, 0, 1, 1));
        near(node.getOpacity(), expected, 1, "faded opacity at " + k / 10);
        var o = over.getOpacity(), u = under.getOpacity();
        assert(o >= 0 && o <= 255 && u >= 0 && u <= 255);
        overPeak = Math.max(overPeak, o);
        underLow = Math.min(underLow, u);
        // Past the end value the opacity holds at the top of its range instead of wrapping.
        if (P.backOut(k / 10, 0, 1, 1) * 250 >= 255) assertEq(o, 255, "overshoot at " + k / 10);
        if (P.backIn(k / 10, 0, 1, 1) < 0) assertEq(u, 255, "undershoot at " + k / 10);
    }
    assertEq(overPeak, 255);
    __test.step(0.1, 2);
    assertEq([node.getOpacity(), over.getOpacity(), under.getOpacity()], [50, 250, 5]);

    // Fade out to nothing, then in to full.
    node.setOpacity(120);
    node.runAction(cc.FadeOut.create(0.2));
    __test.step(0);
    __test.step(0.1, 3);
    assertEq(node.getOpacity(), 0);
    var fadeIn = cc.FadeIn.create(0.2);
    node.runAction(fadeIn);
    __test.step(0);
    __test.step(0.1);
    near(node.getOpacity(), 127, 1, "half way in");
    __test.step(0.1, 2);
    assertEq(node.getOpacity(), 255);
})();

// ---- visibility: a blink shows the node in the second half of each slice, then restores it ----
(function () {
    var shown = addNode(), hidden = addNode();
    hidden.setVisible(false);
    shown.runAction(cc.Blink.create(1, 4));
    hidden.runAction(cc.Blink.create(1, 4));
    __test.step(0);
    var t = 0;
    [0.05, 0.1, 0.05, 0.1, 0.1, 0.05, 0.2].forEach(function (dt) {
        __test.step(dt);
        t += dt;
        var slice = 0.25, phase = t % slice;
        if (Math.abs(phase - slice / 2) < 1e-3 || phase < 1e-3 || slice - phase < 1e-3) return;  // at a switch
        assertEq(shown.isVisible(), phase > slice / 2, "shown at " + t);
        assertEq(hidden.isVisible(), phase > slice / 2, "hidden at " + t);
    });
    __test.step(0.2, 2);
    assertEq([shown.isVisible(), hidden.isVisible()], [true, false], "the blink restores the visibility");
    assertEq(shown.getNumberOfRunningActions() + hidden.getNumberOfRunningActions(), 0);
})();

// ---- clones are independent copies ----
(function () {
    var a = addNode(), b = new cc.Node();  // b enters the scene later
    var seenA = [], seenB = [];
    var original = cc.EaseCubicActionOut.create(cc.ActionFloat.create(0.4, 0, 10, function (v) { seenA.push(v); }));
    original.setTag(5);
    var copy = original.clone();
    assert(copy !== original);
    assertEq([copy._className, copy.getDuration()], ["EaseCubicActionOut", original.getDuration()]);
    assert(copy.getInnerAction() !== original.getInnerAction(), "the inner action is copied too");
    copy.getInnerAction().initWithDuration(0.4, 100, 200, function (v) { seenB.push(v); });
    copy.setTag(6);
    assertEq(original.getTag(), 5);
    a.runAction(original);
    b.runAction(copy);  // paused until b is in the scene
    __test.step(0);
    __test.step(0.1);
    scene.addChild(b);  // the copy starts one frame later, on its own clock
    mine.push(b);
    __test.step(0);
    __test.step(0.1);
    assertEq(a.getActionByTag(5), original);
    assertEq(b.getActionByTag(6), copy);
    near(seenA[seenA.length - 1], 10 * P.cubicOut(0.5, 0, 1, 1), 1e-4, "original at half time");
    near(seenB[seenB.length - 1], 100 + 100 * P.cubicOut(0.25, 0, 1, 1), 1e-3, "copy at a quarter");
    __test.step(0.1, 4);
    assertEq(a.getActionByTag(5), null, "finished: no longer found by its tag");
    assertEq(seenB[seenB.length - 1], 200);
})();

// ---- a node that leaves the scene pauses its actions; back in, they go on where they were ----
(function () {
    var node = new cc.Node();
    scene.addChild(node);
    var values = [];
    node.runAction(cc.ActionFloat.create(1, 0, 100, function (v) { values.push(v); node.setPositionY(v); }));
    __test.step(0);
    __test.step(0.25);
    near(node.getPositionY(), 25, 1e-3);
    node.removeFromParent(false);  // leaves without cleanup: its actions stay, paused
    assert(!node.isRunning());
    assertEq(node.getNumberOfRunningActions(), 1);
    var calls = values.length;
    __test.step(0.25, 4);
    assertEq(values.length, calls, "paused: no updates");
    near(node.getPositionY(), 25, 1e-3);
    scene.addChild(node);
    assert(node.isRunning());
    __test.step(0.25);
    near(node.getPositionY(), 50, 1e-3, "resumed on its own clock");
    // Leaving with cleanup ends the actions. (A second manager keeps the node alive to the end
    // of the frame, so that it can still be asked.)
    var keeper = new cc.ActionManager();
    keeper.addAction(cc.FadeTo.create(1, 0), node, true);
    node.removeFromParent();
    assert(!node.isRunning());
    assertEq(node.getNumberOfRunningActions(), 0);
    assertEq(keeper.getNumberOfRunningActionsInTarget(node), 1);

    // A node that is not in a scene gets its actions paused from the start.
    var outside = new cc.Node();
    var ticks = 0;
    outside.runAction(cc.ActionFloat.create(1, 0, 1, function () { ++ticks; }));
    __test.step(0);
    __test.step(0.1);
    assertEq(ticks, 0);
    scene.addChild(outside);
    mine.push(outside);
    __test.step(0);
    __test.step(0.1);
    assertEq(ticks, 2);
})();

// ---- follow: the follower keeps the followed node at its screen centre, within a boundary ----
(function () {
    var target = new cc.Node(), follower = addNode();
    scene.addChild(target);
    target.setPositionX(0);
    target.setPositionY(0);
    var follow = cc.Follow.create(target);
    assertEq(follow.isBoundarySet(), false);
    follower.runAction(follow);
    __test.step(1 / 60);
    var cx = follower.getPositionX(), cy = follower.getPositionY();  // half the window
    [[30, 10], [-12.5, 80], [0, 0]].forEach(function (p) {
        target.setPositionX(p[0]);
        target.setPositionY(p[1]);
        __test.step(1 / 60);
        assertEq([follower.getPositionX(), follower.getPositionY()], [cx - p[0], cy - p[1]]);
    });
    // An offset shifts the centre.
    var shifted = addNode();
    shifted.runAction(cc.Follow.createWithOffset(target, 7, -3));
    __test.step(1 / 60);
    assertEq([shifted.getPositionX(), shifted.getPositionY()], [cx + 7, cy - 3]);
    // A boundary rectangle keeps the view inside the world: here a world 100 larger than the
    // window on each side keeps the follower within -100 and 100.
    var bounded = addNode();
    var world = {x: -100, y: -100, width: 2 * cx + 200, height: 2 * cy + 200};
    var bf = cc.Follow.create(target, world);
    assertEq(bf.isBoundarySet(), true);
    bounded.runAction(bf);
    function clamp(v) { return Math.max(-100, Math.min(100, v)); }
    [[0, 0], [cx - 40, cy + 60], [cx + 1000, 0], [-1000, cy + 5000]].forEach(function (p) {
        target.setPositionX(p[0]);
        target.setPositionY(p[1]);
        __test.step(1 / 60);
        assertEq([bounded.getPositionX(), bounded.getPositionY()], [clamp(cx - p[0]), clamp(cy - p[1])], "bounded at " + p);
    });
    // The follow ends when the followed node leaves the scene.
    assertEq(follower.getNumberOfRunningActions(), 1);
    target.removeFromParent(false);
    __test.step(1 / 60);
    assertEq([follower.getNumberOfRunningActions(), shifted.getNumberOfRunningActions(),
              bounded.getNumberOfRunningActions()], [0, 0, 0]);
})();

// Leave nothing behind for the scripts that run after this one in the same runner.
mine.forEach(function (n) { n.removeFromParent(); });
__test.step(0);
__test.gc();
})();
