// Script-argument fuzzer, run by jsb_test_runner (scripts/fuzz.sh runs it under the sanitizer
// build of the runner when there is one). It calls every function of every bound class of the
// script namespaces (constructors, prototype functions, static functions), the accessor properties
// of their prototypes (getters and setters) and the namespaces' free functions with hostile values
// and hostile receivers, with compacting collections and frames in between. Three things count:
// nothing crashes, no call ends the script without an error it could catch (except the natives that
// are meant to fail silently, listed below), and no native reports success with an exception left
// pending. Exceptions are the expected answer to most calls and are ignored.
//
//   --define FUZZ_ROUNDS=N     passes over every function (default 2)
//   --define FUZZ_SEED=S       seed of the PRNG (default 1): the same seed makes the same calls
//   --define FUZZ_NAMESPACES=a,b  only these namespaces (default: cc,ccui,ccs,sp,jsb,cp,gl)
//   --define FUZZ_SHARE=I/N    only every Nth class, starting at the Ith (0-based): N runs with
//                              I = 0..N-1 cover every class once between them
//   --define FUZZ_ONLY=Name    only the class Name (cc.Name or ns.Name; "ns.functions" names a
//                              namespace's free functions)
//   --define FUZZ_TRACE=FILE   writes each call to FILE before making it (to find the one that
//                              crashed: the file then names it); slow
//   --define FUZZ_REPORT=FILE  writes the number of calls made to FILE at the end, and the calls
//                              that ended without a catchable error
(function () {
    "use strict";
    var env = (typeof __test === "object" && __test.env) || {};
    var rounds = Number(env.FUZZ_ROUNDS || 2);
    var seed = Number(env.FUZZ_SEED || 1) >>> 0;
    var only = env.FUZZ_ONLY || "";
    if (only && only.indexOf(".") < 0) only = "cc." + only;
    var namespaces = String(env.FUZZ_NAMESPACES || "cc,ccui,ccs,sp,jsb,cp,gl").split(",").filter(Boolean);
    var share = /^(\d+)\/(\d+)$/.exec(String(env.FUZZ_SHARE || "0/1"));
    var shareIndex = share ? Number(share[1]) : 0, shareCount = share ? Math.max(1, Number(share[2])) : 1;
    var trace = env.FUZZ_TRACE || "";

    // mulberry32: small, seedable, the same on every run.
    function random() {
        seed = (seed + 0x6D2B79F5) >>> 0;
        var t = seed;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    }
    function below(n) { return Math.floor(random() * n); }
    function pick(list) { return list[below(list.length)]; }

    // Functions left out, with the reason. Each would end or stall the run, not find a fault.
    var skipped = {
        // Ends the main loop or the process, or tears down the running runtime under this script.
        "Director.end": "ends the director",
        "Director.restart": "relaunches the runtime under the running script",
        "Director.popScene": "popping the last scene ends the director",
        "Director.popToSceneStackLevel": "level 0 ends the director",
        "Director.purgeCachedData": "harmless, but empties caches the other calls fill",
        "Application.run": "runs the main loop until the game ends",
        "Director.mainLoop": "runs a frame inside the frame that makes the calls",
        "Director.drawScene": "runs a frame inside the frame that makes the calls",
        "Director.purgeDirector": "ends the director",
        // Names files from random strings: would write or delete files wherever those point.
        "FileUtils.writeToFile": "writes a file named by a random string",
        "FileUtils.writeStringToFile": "writes a file named by a random string",
        "FileUtils.writeDataToFile": "writes a file named by a random string",
        "FileUtils.writeValueMapToFile": "writes a file named by a random string",
        "FileUtils.writeValueVectorToFile": "writes a file named by a random string",
        "FileUtils.removeFile": "deletes a file named by a random string",
        "FileUtils.removeDirectory": "deletes a folder named by a random string",
        "FileUtils.renameFile": "renames files named by random strings",
        "FileUtils.createDirectory": "makes folders named by random strings",
        "RenderTexture.saveToFile": "writes a file named by a random string",
        "Image.saveToFile": "writes a file named by a random string",
        "UserDefault.setStringForKey": "writes the player's settings file",
        // Points every later write (settings, storage folders, update folders) wherever a random
        // string names: relative ones land in the folder the fuzzer runs in.
        "FileUtils.setWritablePath": "moves the writable folder to a random string",
        // Fetches whatever a random string names, from the network.
        "jsb.functions.loadRemoteImg": "downloads from a URL made of a random string",
    };
    function isSkipped(ns, className, name) {
        var key = (ns === "cc" ? "" : ns + ".") + className + "." + name;
        return Object.prototype.hasOwnProperty.call(skipped, key) ||
               /^(write|remove|rename|save)/.test(name) && /File|Directory|Data|Map|Vector/.test(name);
    }

    // Natives that fail without a catchable error on purpose: a script `new` of a class that
    // scripts may not construct, and the few natives whose failure is to be silent. Any other
    // call that ends the script without an error fails the run.
    var silentByDesign = {};
    [["cc", ["Action", "ActionEase", "ActionInstant", "ActionInterval", "Application", "AsyncTaskPool", "AudioEngine",
             "BaseLight", "ComponentContainer", "ComponentJS", "Configuration", "Director", "EaseBounce", "EaseElastic",
             "EaseRateAction", "EventListener", "FileUtils", "FiniteTimeAction", "GLView", "Grid3DAction", "GridAction",
             "Manifest", "PlistParser", "SpriteFrameCache", "TiledGrid3DAction", "TransitionEaseScene"]],
     ["ccui", ["AbstractCheckButton", "Helper"]],
     ["ccs", ["ActionManager", "ArmatureDataManager", "BatchNode", "ColliderBody", "ColliderDetector", "ColliderFilter",
              "DecorativeDisplay", "InputDelegate"]],
     ["jsb", ["AudioEngine", "Physics3DObject", "Sprite3DCache"]]].forEach(function (row) {
        row[1].forEach(function (name) { silentByDesign["new " + row[0] + "." + name] = "constructor"; });
    });
    [
        "cc.Node.scheduleOnce",          // `this` without a native, or a node without a scheduler
        "cc.EventTouch.setTouches",      // a value that is not an array
        "cc.Label.createWithTTF",        // fewer than two arguments
        "cc._Reader.loadScene",          // an argument count other than 1 to 3
        "cc._Reader.load",
        "cc.BuilderAnimationManager.setCompletedAnimationCallback",  // no arguments
        "cc.PhysicsSprite.create",       // three arguments
        "cc.PhysicsSprite._setCPBody",   // a body of the other physics binding
        "cp.recenterPoly",
        "cp.bodyGetUserData",            // a value that is not a handle
        "cp.arbiterGetShapes",
        "cp.arbiterGetBodies",
        "ccui.LayoutParameter.setMargin",  // not an object, or a conversion that throws
        "ccs.Frame.setEasingParams",     // a value that is not an array
        "sp.TrackEntry.mixingFrom",      // an object that is no track entry
        "sp.TrackEntry.next",
    ].forEach(function (key) { silentByDesign[key] = "native"; });

    // Calls that ended the script without an error, by key (see call), with the first example; and
    // calls that returned with an exception left pending by a native that reported success.
    var stops = {}, pending = {};

    // ---- regression cases: calls that crashed once, made first on every run ----
    var regressions = [
        // Asked for hundreds of GiB (now refused past 64 stacks).
        function () { cc.Director.getInstance().initProjectionMatrixStack(4294967296); },
        // The default camera freed by taking it out of its scene, then handed out.
        function () {
            var director = cc.Director.getInstance();
            var scene = new cc.Scene();
            if (director.getRunningScene()) director.replaceScene(scene);
            else director.runWithScene(scene);
            __test.step(1 / 60);
            cc.Camera.getDefaultCamera().removeFromParent();
            __test.gc();
            __test.step(1 / 60);
            cc.Camera.getDefaultCamera().getDescription();
        },
        // An edit box that went with its keyboard open: detached in its destructor, deleted twice.
        function () {
            var box = new ccui.EditBox({ width: 100, height: 20 }, new ccui.Scale9Sprite());
            box.openKeyboard();
            box = null;
            __test.step(1 / 60);
        },
        // A non-finite time turned into a tile count.
        function () {
            var tiles = new cc.TurnOffTiles();
            tiles.initWithDuration(1);
            tiles.update(Infinity);
            tiles.update(NaN);
        },
    ];
    regressions.forEach(function (reproduce) { __test.outcome(reproduce); });

    // ---- the classes and their functions ----
    // Every namespace's classes, then its free functions (as one pseudo-class), in a fixed order.
    var classes = [];
    var global = Function("return this")();
    namespaces.forEach(function (ns) {
        var space = global[ns];
        if (!space || (typeof space !== "object" && typeof space !== "function")) return;
        var free = [];
        Object.getOwnPropertyNames(space).sort().forEach(function (name) {
            var ctor;
            try { ctor = space[name]; } catch (e) { return; }
            if (typeof ctor !== "function") return;
            if (!ctor.prototype) {
                if (!isSkipped(ns, "functions", name)) free.push(name);
                return;
            }
            var methods = [], statics = [], accessors = [];
            Object.getOwnPropertyNames(ctor.prototype).sort().forEach(function (m) {
                var d = Object.getOwnPropertyDescriptor(ctor.prototype, m);
                if (d && typeof d.value === "function" && m !== "constructor" && !isSkipped(ns, name, m)) methods.push(m);
                if (d && (d.get || d.set) && !isSkipped(ns, name, m)) accessors.push({ name: m, get: d.get, set: d.set });
            });
            Object.getOwnPropertyNames(ctor).sort().forEach(function (m) {
                var d = Object.getOwnPropertyDescriptor(ctor, m);
                if (d && typeof d.value === "function" && m !== "extend" && !isSkipped(ns, name, m)) statics.push(m);
            });
            classes.push({ name: ns + "." + name, ctor: ctor, methods: methods, statics: statics,
                           accessors: accessors, isRef: ctor.prototype.__is_ref !== false });
        });
        if (free.length) classes.push({ name: ns + ".functions", space: space, ns: ns, functions: free });
    });
    classes = classes.filter(function (cls, i) {
        return only ? cls.name === only : i % shareCount === shareIndex % shareCount;
    });

    // Instances made so far, by class; the receivers and object arguments of later calls.
    var instances = [];
    var refInstances = [];
    function remember(obj, isRef) {
        if (!obj || typeof obj !== "object") return;
        if (instances.length < 400) instances.push(obj);
        else instances[below(instances.length)] = obj;
        if (isRef) {
            if (refInstances.length < 200) refInstances.push(obj);
            else refInstances[below(refInstances.length)] = obj;
        }
    }

    // ---- hostile values ----
    function thrower() { throw new Error("thrown by an argument"); }
    var hostileStrings = ["", "\u0000", "a\u0001b\r\n\t", "\uD800", "\uFFFE\uFFFF", "%s%n%x", "../../..", "/",
                          "/dev/zero", "x".repeat(4096), "\u65e5\u672c", "NaN", "-1", "1e999", "<plist>",
                          "res/nothing.png", "#ff00ff", "\u202e",
                          "<map width=\"2\" height=\"-4\" tilewidth=\"1e999\"><layer width=\"65536\" height=\"65536\" " +
                          "opacity=\"2\"><data encoding=\"csv\">1,2</data></layer></map>",
                          "<plist><dict><key>k</key><array><array><string>\r</string></array></array></dict></plist>"];
    var hostileNumbers = [NaN, Infinity, -Infinity, 0, -0, 1, -1, 0.5, -0.5, 2147483647, 2147483648, -2147483649,
                          4294967295, 4294967296, 9007199254740993, 1e30, -1e30, 1e308, -1e308, 5e-324,
                          65535, 65536, 1 << 20, 255, 256, -256, 3.4e38, 3.5e38];

    function hostileObject(depth) {
        switch (below(12)) {
        case 0: return {};
        case 1: return { x: pick(hostileNumbers), y: pick(hostileNumbers) };
        case 2: return { width: pick(hostileNumbers), height: pick(hostileNumbers) };
        case 3: return { x: pick(hostileNumbers), y: pick(hostileNumbers), width: pick(hostileNumbers),
                         height: pick(hostileNumbers) };
        case 4: return { r: pick(hostileNumbers), g: pick(hostileNumbers), b: pick(hostileNumbers),
                         a: pick(hostileNumbers) };
        case 5: return { get x() { throw new Error("getter"); }, get width() { throw new Error("getter"); } };
        case 6: return { valueOf: thrower, toString: thrower };
        case 7: return new Proxy({}, { get: thrower, has: thrower, ownKeys: thrower, getOwnPropertyDescriptor: thrower });
        case 8: {
            var o = {};
            for (var i = 0; i < 4; ++i) o[pick(hostileStrings).slice(0, 8)] = value(depth + 1);
            return o;
        }
        case 9: { var self = { x: 1 }; self.self = self; return self; }
        case 10: return pick([new Uint8Array(4), new Float32Array(0), new Int32Array(16), new ArrayBuffer(8)]);
        default: return refInstances.length ? pick(refInstances) : {};
        }
    }

    function hostileArray(depth) {
        switch (below(7)) {
        case 0: return [];
        case 1: { var a = []; for (var i = below(6); i > 0; --i) a.push(value(depth + 1)); return a; }
        case 2: { var b = [1, 2]; b[7] = 3; return b; }  // a few holes
        case 3: {
            var c = [], length = below(10) ? 2000 : 100000;
            for (var j = 0; j < length; ++j) c.push(j % 7);
            return c;
        }
        case 4: return [NaN, Infinity, -Infinity, null, undefined];
        // Arrays only ever hold reference-counted natives: a non-reference-counted native in an
        // array passed as a Vector argument is a known fault of the runtime's conversion (type
        // confusion in jsval_to_Vector), left out until the object model rewrite fixes it; so are
        // sparse arrays of huge length (length 2^32 - 1 with a few elements) passed as Vectors.
        case 5: return refInstances.length ? [pick(refInstances), pick(refInstances)] : [];
        default: { var d = [1]; d.push(d); return d; }  // contains itself
        }
    }

    function value(depth) {
        depth = depth || 0;
        var k = below(depth > 2 ? 5 : 12);
        switch (k) {
        case 0: case 1: return pick(hostileNumbers);
        case 2: return pick(hostileStrings);
        case 3: return pick([null, undefined, true, false]);
        case 4: return below(1000) - 500;
        case 5: return hostileObject(depth);
        case 6: return hostileArray(depth);
        case 7: return instances.length ? pick(instances) : null;
        case 8: return pick([thrower, function () { return NaN; }, function () { return {}; }]);
        case 9: return pick([Symbol("s"), 1n, -(2n ** 70n)]);
        case 10: return random() * pick([1, 100, 1e6]);
        default: return refInstances.length ? pick(refInstances) : pick(hostileNumbers);
        }
    }

    function args(preferred) {
        var n = below(3) === 0 ? preferred : below(6);
        var list = [];
        for (var i = 0; i < n; ++i) list.push(value(0));
        return list;
    }

    function describe(v) {
        if (typeof v === "string") return JSON.stringify(v.length > 40 ? v.slice(0, 40) + "..." : v);
        if (typeof v === "symbol" || typeof v === "bigint") return String(v) + (typeof v === "bigint" ? "n" : "");
        if (typeof v === "function") return "function";
        if (Array.isArray(v)) return "array(" + v.length + ")";
        if (v && typeof v === "object") {
            var p = Object.getPrototypeOf(v);
            var c = p && p.constructor && p.constructor.name;
            return "object " + (c || "");
        }
        return String(v);
    }

    var calls = 0, direct = false;
    // Makes one call. `key` names what is called ("new ns.Class", "ns.Class.member", "ns.function";
    // a setter as "ns.Class.property="), for the list of silent failures.
    function call(key, label, fn, receiver, list, isNew) {
        if (trace) __test.writeFile(trace, calls + (direct ? " (direct)" : "") + ": " + label + "(" + list.map(describe).join(", ") + ")\n");
        ++calls;
        if (calls % 97 === 0) __test.gc();  // compacting: every object moves
        var result;
        var outcome = __test.outcome(function () {
            result = isNew ? Reflect.construct(fn, list) : fn.apply(receiver, list);
        });
        if (outcome === "stopped" && !stops[key])
            stops[key] = label + "(" + list.map(describe).join(", ") + ")";
        if (outcome === "pending" && !pending[key])
            pending[key] = label + "(" + list.map(describe).join(", ") + ")";
        return outcome === "returned" ? result : undefined;
    }

    // The calls of one class, made when its turn comes (their arguments are drawn at call time,
    // from the objects made so far).
    function jobsOf(cls) {
        var jobs = [];
        if (cls.functions) {
            cls.functions.forEach(function (f) {
                for (var k = 0; k < 4; ++k) {
                    jobs.push(function () {
                        var fn = cls.space[f];
                        if (typeof fn !== "function") return;
                        var made = call(cls.ns + "." + f, cls.ns + "." + f, fn, cls.space, args(fn.length), false);
                        var proto = made && typeof made === "object" && Object.getPrototypeOf(made);
                        remember(made, proto && proto.__is_ref !== false);
                    });
                }
            });
            return jobs;
        }
        for (var i = 0; i < 3; ++i)
            jobs.push(function () {
                remember(call("new " + cls.name, "new " + cls.name, cls.ctor, null, args(below(3)), true), cls.isRef);
            });
        cls.statics.forEach(function (m) {
            jobs.push(function () {
                var made = call(cls.name + "." + m, cls.name + "." + m, cls.ctor[m], cls.ctor, args(cls.ctor[m].length), false);
                var proto = made && typeof made === "object" && Object.getPrototypeOf(made);
                remember(made, proto && proto.__is_ref !== false);
            });
        });
        // Calling an action's function on a receiver of another class is a known runtime fault
        // (cc.Action.prototype.update.call(nonAction)), left out until the object model rewrite:
        // actions only ever get receivers of their own class.
        var isAction = cc.Action && (cls.ctor === cc.Action || cls.ctor.prototype instanceof cc.Action);
        // An instance made now, whose native is alive for this call (those made by earlier calls
        // mostly went with their frames): by `new`, else by a `create` without arguments.
        function freshInstance() {
            var made = call("new " + cls.name, "new " + cls.name, cls.ctor, null, [], true);
            if (!(made instanceof cls.ctor) && typeof cls.ctor.create === "function")
                made = call(cls.name + ".create", cls.name + ".create", cls.ctor.create, cls.ctor, [], false);
            return made instanceof cls.ctor ? made : undefined;
        }
        // A receiver for a call on the class's prototype: mostly one of its own instances.
        function receiverFor() {
            var r = below(10);
            var receiver = r < 3 ? freshInstance() : undefined;
            if (receiver === undefined) {
                var own = instances.filter(function (o) { return o instanceof cls.ctor; });
                if (!own.length) {
                    var plain = freshInstance();
                    if (plain) own.push(plain);
                }
                if (own.length && (r < 7 || isAction)) receiver = pick(own);
                else if (r < 9) receiver = value(0);
                else receiver = instances.length ? pick(instances) : undefined;
            }
            return { value: receiver, own: receiver instanceof cls.ctor };
        }
        cls.methods.forEach(function (m) {
            var fn = cls.ctor.prototype[m];
            for (var k = 0; k < 4; ++k) {
                jobs.push(function () {
                    var receiver = receiverFor();
                    if (isAction && !receiver.own) return;
                    call(cls.name + "." + m, cls.name + ".prototype." + m + " on " + describe(receiver.value), fn,
                         receiver.value, args(fn.length), false);
                });
            }
        });
        // Accessor properties: read, assigned on an instance, or the setter called on any receiver.
        cls.accessors.forEach(function (p) {
            for (var k = 0; k < 4; ++k) {
                jobs.push(function () {
                    var receiver = receiverFor();
                    if (isAction && !receiver.own) return;
                    var where = " on " + describe(receiver.value);
                    if (!p.set || (p.get && below(3) === 0)) {
                        call(cls.name + "." + p.name, "get " + cls.name + ".prototype." + p.name + where, p.get,
                             receiver.value, [], false);
                    } else if (receiver.own && below(2) === 0) {
                        var assigned = value(0);
                        call(cls.name + "." + p.name + "=", cls.name + ".prototype." + p.name + "=" + where,
                             function (v) { this[p.name] = v; }, receiver.value, [assigned], false);
                    } else {
                        call(cls.name + "." + p.name + "=", "set " + cls.name + ".prototype." + p.name + where, p.set,
                             receiver.value, [value(0)], false);
                    }
                });
            }
        });
        return jobs;
    }

    var queue = [], nextClass = 0, round = 0;
    function nextJob() {
        while (!queue.length) {
            if (nextClass >= classes.length) {
                if (++round >= rounds) return null;
                nextClass = 0;
            }
            queue = jobsOf(classes[nextClass++]);
        }
        return queue.shift();
    }

    // The calls are made from a scheduled tick in batches, so that the engine runs frames between
    // them. Each call goes through __test.outcome, which also takes in a call that ends the script
    // without an error (see stops). The calls themselves may pause or stop the director, replace
    // its scheduler or take the ticking node away; the loop below puts that back when the ticks
    // stop coming.
    var director = cc.Director.getInstance();
    var scheduler = director.getScheduler();
    var done = false, made = 0;
    function tick() {
        for (var i = 0; i < 40 && !done; ++i) {
            var job = nextJob();
            if (!job) {
                done = true;
                break;
            }
            ++made;
            job();
        }
    }
    function attempt(obj, name, list) {
        try {
            if (obj && typeof obj[name] === "function") return obj[name].apply(obj, list || []);
        } catch (e) { }
        return undefined;
    }
    function install() {
        // The director's script object may have lost its native (a call released it): ask again.
        director = attempt(cc.Director, "getInstance") || director;
        attempt(director, "startAnimation");
        attempt(director, "resume");
        attempt(director, "setScheduler", [scheduler]);
        attempt(scheduler, "setTimeScale", [1]);
        var scene = new cc.Scene();
        attempt(director, attempt(director, "getRunningScene") ? "replaceScene" : "runWithScene", [scene]);
        var ticker = new cc.Node();
        attempt(scene, "addChild", [ticker]);
        try { __test.scheduleTick(ticker, tick); } catch (e) { }
    }

    install();
    var stalls = 0;
    while (!done) {
        var before = made;
        try { __test.step(pick([1 / 60, 1 / 60, 0, 0.5])); } catch (e) { }
        if (made !== before) {
            stalls = 0;
            continue;
        }
        ++stalls;
        if (stalls % 3 === 0) install();
        // Nothing brings the ticks back: the next call is made from here.
        if (stalls > 12) {
            var job = nextJob();
            if (!job) break;
            ++made;
            direct = true;
            job();
            direct = false;
        }
    }
    __test.gc();
    try { __test.step(1 / 60, 3); } catch (e) { }
    var silent = [], unexpected = [];
    Object.keys(stops).sort().forEach(function (key) {
        (silentByDesign[key] ? silent : unexpected).push(key + ": " + stops[key]);
    });
    Object.keys(pending).sort().forEach(function (key) {
        unexpected.push(key + " (succeeded with an exception pending): " + pending[key]);
    });
    var report = calls + " calls, " + silent.length + " silent by design, " + unexpected.length +
                 " ended the script without an error or left one pending\n" +
                 unexpected.map(function (u) { return "  " + u + "\n"; }).join("");
    if (env.FUZZ_REPORT) __test.writeFile(env.FUZZ_REPORT, report);
    if (unexpected.length)
        throw new Error("calls that ended the script without an error or left one pending:\n" + unexpected.join("\n"));
})();
