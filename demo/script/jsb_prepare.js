// Runs before the binding modules register: they copy cc.Class.extend onto every class.
var cc = cc || {};
var jsb = jsb || {};

(function () {
    var callsSuper = /\b_super\b/;

    // Wraps a method so that this._super reaches the parent's method of the same name.
    function withSuper(parentProto, name, fn) {
        return function () {
            var saved = this._super;
            this._super = parentProto[name];
            try {
                return fn.apply(this, arguments);
            } finally {
                this._super = saved;
            }
        };
    }

    cc.Class = function () {};

    // Makes a subclass of this class from a table of members; new calls ctor with the arguments.
    cc.Class.extend = function (members) {
        var parentProto = this.prototype;
        var proto = Object.create(parentProto);
        for (var name in members) {
            var member = members[name];
            var overrides = typeof member === "function" && typeof parentProto[name] === "function";
            proto[name] = overrides && callsSuper.test(member) ? withSuper(parentProto, name, member) : member;
        }
        function Class() {
            if (this.ctor) this.ctor.apply(this, arguments);
        }
        Class.prototype = proto;
        Object.defineProperty(proto, "constructor", {value: Class, writable: true, configurable: true});
        Class.extend = cc.Class.extend;
        return Class;
    };
})();
