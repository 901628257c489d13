#!/usr/bin/env python3
"""Binding generator: reads a module's class declarations and writes its C++ bindings.

A module is a folder of declaration files (*.jsb). One of them starts with a `module` block that
names the module; every other block declares one class. The generator writes the natives,
constructors, `ctor` functions, finalizers, register functions and the register-all of the module,
split over a few translation units.

Declaration format (one statement per line, `#` starts a comment, indentation is free):

    module core
        namespace cc                        # script namespace object (made when absent); `global`
                                            # puts the classes on the global object itself
        replace_namespace                   # always make a new namespace object (rare)
        prefix js_engine_                   # native names: prefix + Class + _ + member
        source jsb_engine_auto              # name of the generated source
        register_all jsb_engine_auto_register_module
        include engine.h                    # headers the generated code includes
        using engine                        # C++ namespaces the declarations' types live in
        units 6                             # translation units to split the natives over
        order A B C ...                     # registration order (parents first); may span lines
        end                                 # ends the `order` list

    class Node                              # key: the engine class name
        engine engine::Node                 # C++ class (default: <first using>::<key>)
        script Node                         # script class name (default: the key)
        classname Node                      # _className (default: the key)
        parent Layer                        # a class of this module, or a C++ type bound elsewhere
        constructor new | silent | unavailable | none
        constructor args : Event(Event::Type)              # constructor with engine arguments
        constructor overloaded : X(int, Y*) | X(int, bool) # overloaded engine constructors
        ctor                                # has a `ctor` native
        notref                              # natives do not derive from engine::Ref
        extend                              # gets cc.X.extend = cc.Class.extend
        finalizer                           # deletes a script-made native when its object dies
        prop NAME [field] : GETTER [| SETTER]   # accessor property: member calls, or with
                                            # `field` a data member `TYPE name` (read and write)
        fn NAME [opts] : SIG [| SIG ...]    # instance function, one block per signature
        static NAME [opts] : SIG [| SIG ...]

    C-style functions (free functions over handles, GL names and plain values), at module level:
        kind NAME C++TYPE [PASS]            # a module's own argument/result kind (see below)
        function_order declared | native    # define in declaration order or by native name
        function NAME [length=N] [attrs=N] : RESULT CFUNC(KIND[:CTYPE], ...) [=> CALL]
    Each argument has a kind (handle, number, float, int, uint, flag, word, string, view,
    f32array, i32array, offset, or one the module declares); `:CTYPE` is the C parameter type the
    value is handed as. RESULT is void or a result kind (handle, number, int, uint, bool01, or a
    declared one). CALL is the C++ call when it is not CFUNC(a0, a1, ...) (a view is aN.data and
    aN.size). Natives are prefix + CFUNC; a wrong count or a failed conversion reports the plain
    "Invalid number of arguments" or "Error processing arguments".

    SIG is a C++ member declaration: `RET member(PARAMS) [const]`; a parameter written with
    `= default` is optional (the engine's own default applies when it is omitted). Several
    signatures make an overloaded function (blocks tried in order). Options:
        length=N         declared argument count (default: the smallest accepted count)
        overloaded       overloaded form even with one signature
        result=object|create|singleton   how an object result becomes a script object
        fail             converts the arguments, then always fails ("Error processing arguments")
        fail_early       always fails, converting nothing
        returns=undefined|null           gives the value without calling the engine
        drop             calls the engine and gives undefined
        field            SIG names a data member: `TYPE name` (read) or `void name(TYPE)` (write)
        external         the native is written by hand elsewhere (declared in an included header):
                         the table names it, nothing is generated (natives compared by identity)
"""
import argparse
import os
import re
import sys


class DeclError(Exception):
    pass


# ------------------------------------------------------------------------------------------
# C++ declaration parsing


def split_top(text, sep=','):
    """Splits at separators that are not inside <>, () or []."""
    parts, depth, cur = [], 0, ''
    for ch in text:
        if ch in '<([':
            depth += 1
        elif ch in '>)]':
            depth -= 1
        if ch == sep and depth == 0:
            parts.append(cur)
            cur = ''
        else:
            cur += ch
    if cur.strip():
        parts.append(cur)
    return [p.strip() for p in parts]


class Param:
    def __init__(self, text):
        self.optional = False
        if '=' in text and not re.search(r'<[^>]*=', text):
            text, _ = text.split('=', 1)
            self.optional = True
        text = text.strip()
        self.type = strip_param_name(text)

    @property
    def is_callback(self):
        return 'std::function' in self.type

    @property
    def is_cstring(self):
        return re.sub(r'\s+', '', self.type) in ('constchar*', 'char*')

    @property
    def is_object_pointer(self):
        t = value_type(self.type)
        return t.endswith('*') and not self.is_cstring and t.rstrip('*').strip() not in PRIMITIVE_POINTEES

    def var_type(self):
        if self.is_cstring:
            return 'std::string'
        return value_type(self.type)


PRIMITIVE_POINTEES = {'void', 'char', 'unsigned char', 'int', 'float', 'double', 'GLvoid', 'unsigned int',
                      'bool', 'short', 'unsigned short', 'long'}


def strip_param_name(text):
    """`const Vec3& eye` -> `const Vec3&`; a lone type stays."""
    m = re.match(r'^(.*?[\w>*&\s])\s*\b([A-Za-z_]\w*)$', text)
    if m and not is_type_word(m.group(2)) and m.group(1).strip() not in ('', 'const', 'unsigned', 'signed'):
        return m.group(1).strip()
    return text


TYPE_WORDS = {'int', 'float', 'double', 'bool', 'char', 'long', 'short', 'unsigned', 'signed', 'const', 'void',
              'size_t', 'ssize_t'}


def is_type_word(word):
    return word in TYPE_WORDS or word[0].isupper() or word.endswith('_t')


def value_type(t):
    """The type of a local that holds a parameter or result: no outer const, no reference."""
    t = re.sub(r'\s+', ' ', t).strip()
    if t.startswith('const '):
        t = t[6:].strip()
    while t.endswith('&'):
        t = t[:-1].strip()
    if t.endswith(' const'):
        t = t[:-6].strip()
    t = re.sub(r'\s*\*', '*', t)
    return t


class Signature:
    def __init__(self, text):
        text = text.strip()
        self.text = text
        self.const = False
        if text.endswith('const'):
            self.const = True
            text = text[:-5].strip()
        m = re.match(r'^(.*?)\b([A-Za-z_~][\w:]*)\s*\((.*)\)$', text, re.S)
        if not m:
            # A data member: `TYPE name`.
            f = re.match(r'^(.*?[\w>*&])\s+([A-Za-z_]\w*)$', text)
            if not f:
                raise DeclError('cannot read signature: %s' % self.text)
            self.ret, self.static, self.member, self.params = f.group(1).strip(), False, f.group(2), []
            self.min_count = self.max_count = 0
            return
        self.ret = m.group(1).strip()
        self.static = False
        if self.ret.startswith('static '):
            self.static = True
            self.ret = self.ret[7:].strip()
        self.ret = re.sub(r'\bvirtual\b', '', self.ret).strip()
        self.member = m.group(2).split('::')[-1]
        params = m.group(3).strip()
        self.params = [] if params in ('', 'void') else [Param(p) for p in split_top(params)]
        first_opt = next((i for i, p in enumerate(self.params) if p.optional), len(self.params))
        self.min_count = first_opt
        self.max_count = len(self.params)

    @property
    def returns_void(self):
        return value_type(self.ret) in ('void', '')

    @property
    def ret_value_type(self):
        return value_type(self.ret)

    @property
    def ret_is_object(self):
        t = self.ret_value_type
        return t.endswith('*') and t not in ('const char*', 'char*') and t.rstrip('*') not in PRIMITIVE_POINTEES


class Function:
    def __init__(self, cls, kind, name, opts, sigs, lineno):
        self.cls = cls
        self.static = kind == 'static'
        self.script_name = name
        self.opts = opts
        self.lineno = lineno
        self.sigs = [Signature(s) for s in sigs]
        if not self.sigs:
            raise DeclError('line %d: %s has no signature' % (lineno, name))
        self.field = 'field' in opts

    @property
    def overloaded(self):
        return len(self.sigs) > 1 or 'overloaded' in self.opts

    @property
    def native_name(self):
        if 'native' in self.opts:
            return self.opts['native']
        # Natives are named after the engine member (a renamed function keeps it); fields after the script name.
        member = self.script_name if self.field else self.sigs[0].member
        return self.cls.module.prefix + self.cls.key + '_' + member

    def identity(self):
        return (self.static, tuple(s.text for s in self.sigs), tuple(sorted((k, str(v)) for k, v in self.opts.items() if k != 'length')))

    @property
    def length(self):
        if 'length' in self.opts:
            return int(self.opts['length'])
        return min(s.min_count for s in self.sigs)


class Klass:
    def __init__(self, module, key, lineno):
        self.module = module
        self.key = key
        self.lineno = lineno
        self.engine = None
        self.script = key
        self.classname = key
        self.parent = None
        self.constructor = 'new'
        self.constructor_sigs = []
        self.has_ctor = False
        self.is_ref = True
        self.extend = False
        self.finalizer = False
        self.functions = []
        self.props = []

    @property
    def cpp(self):
        return self.engine or '%s::%s' % (self.module.usings[0] if self.module.usings else 'engine', self.key)

    @property
    def label(self):
        return 'engine::' + self.key

    def sym(self, suffix):
        return '%s%s_%s' % (self.module.prefix, self.key, suffix)


# kind -> (C++ type of the local, how it is handed on: {v} the local, {t} the C parameter type,
# which defaults to the second element's own type)
BASE_KINDS = {
    'handle': ('void*', 'static_cast<{t}>({v})', 'void*'),
    'number': ('float', 'static_cast<{t}>({v})', 'float'),
    'float': ('float', 'static_cast<{t}>({v})', 'float'),
    'int': ('int32_t', 'static_cast<{t}>({v})', 'int32_t'),
    'uint': ('uint32_t', 'static_cast<{t}>({v})', 'uint32_t'),
    'flag': ('uint16_t', 'static_cast<{t}>({v})', 'uint16_t'),
    'word': ('uintptr_t', 'static_cast<{t}>({v})', 'uintptr_t'),
    'string': ('const char*', '{v}', 'const char*'),
    'view': ('JSBView', 'static_cast<{t}>({v}.data)', 'GLvoid*'),
    'f32array': ('JSBTypedData', 'static_cast<{t}>({v}.data)', 'const float*'),
    'i32array': ('JSBTypedData', 'static_cast<{t}>({v}.data)', 'const int32_t*'),
    'offset': ('int32_t', 'reinterpret_cast<{t}>(static_cast<intptr_t>({v}))', 'const GLvoid*'),
}
BASE_RESULTS = {'handle', 'number', 'int', 'uint', 'bool01'}


class CFunction:
    def __init__(self, module, name, opts, text, lineno):
        self.module = module
        self.script_name = name
        self.opts = opts
        self.lineno = lineno
        call = None
        if '=>' in text:
            text, call = text.split('=>', 1)
            call = call.strip()
        m = re.match(r'^\s*(\S+)\s+([A-Za-z_]\w*)\s*\((.*)\)\s*$', text)
        if not m:
            raise DeclError('cannot read function: %s' % text.strip())
        self.result = m.group(1)
        self.cfunc = m.group(2)
        self.call = call
        self.args = []
        for a in split_top(m.group(3)) if m.group(3).strip() else []:
            kind, _, ctype = a.partition(':')
            self.args.append((kind.strip(), ctype.strip()))

    @property
    def native_name(self):
        return self.module.prefix + self.cfunc

    @property
    def length(self):
        return int(self.opts.get('length', len(self.args)))

    @property
    def attrs(self):
        return int(self.opts.get('attrs', 5))


class Module:
    def __init__(self):
        self.name = None
        self.namespace = None
        self.replace_namespace = False
        self.prefix = 'js_engine_'
        self.source = None
        self.register_all = None
        self.includes = []
        self.usings = []
        self.units = 1
        self.order = []
        self.classes = {}
        self.functions = []
        self.kinds = dict(BASE_KINDS)
        self.result_kinds = set(BASE_RESULTS)
        self.function_order = 'declared'


def parse_options(words):
    opts = {}
    for w in words:
        if '=' in w:
            k, v = w.split('=', 1)
            opts[k] = v
        else:
            opts[w] = True
    return opts


def parse_files(paths):
    module = Module()
    current = None
    in_order = False
    for path in paths:
        with open(path, encoding='utf-8') as f:
            lines = f.read().split('\n')
        # A line ending in '|' continues on the next.
        joined, buf, start = [], '', 0
        for i, line in enumerate(lines, 1):
            line = line.split('#', 1)[0].rstrip()
            if not buf:
                start = i
            buf = (buf + ' ' + line.strip()) if buf else line
            if buf.rstrip().endswith('|'):
                continue
            joined.append((start, buf))
            buf = ''
        if buf:
            joined.append((start, buf))
        for lineno, line in joined:
            where = '%s:%d' % (os.path.basename(path), lineno)
            words = line.split()
            if not words:
                continue
            head = words[0]
            try:
                if in_order:
                    if head == 'end':
                        in_order = False
                    else:
                        module.order.extend(words)
                    continue
                if head == 'module':
                    module.name = words[1]
                    current = module
                    continue
                if head == 'class':
                    key = words[1]
                    if key in module.classes:
                        raise DeclError('class %s declared twice' % key)
                    current = Klass(module, key, lineno)
                    module.classes[key] = current
                    continue
                # Function statements belong to the module wherever they stand.
                if current is module or head in ('function', 'kind', 'function_order'):
                    if head == 'function':
                        m = re.match(r'^\s*function\s+(\S+)((?:\s+[^:\s]+)*)\s*:(?!:)(.*)$', line)
                        if not m:
                            raise DeclError('cannot read: %s' % line)
                        module.functions.append(CFunction(module, m.group(1), parse_options(m.group(2).split()),
                                                          m.group(3), lineno))
                        continue
                    parse_module_line(module, head, words)
                    if head == 'order':
                        in_order = True
                    continue
                if current is None:
                    raise DeclError('statement outside a module or class')
                parse_class_line(current, head, words, line, lineno)
            except DeclError as e:
                raise DeclError('%s: %s' % (where, e))
    return module


def parse_module_line(m, head, words):
    if head == 'namespace':
        m.namespace = words[1]
    elif head == 'replace_namespace':
        m.replace_namespace = True
    elif head == 'prefix':
        m.prefix = words[1]
    elif head == 'source':
        m.source = words[1]
    elif head == 'register_all':
        m.register_all = words[1]
    elif head == 'include':
        m.includes.extend(words[1:])
    elif head == 'using':
        m.usings.extend(words[1:])
    elif head == 'units':
        m.units = max(1, int(words[1]))
    elif head == 'order':
        m.order.extend(words[1:])
    elif head == 'kind':
        if len(words) < 3:
            raise DeclError('kind needs a name and a C++ type')
        m.kinds[words[1]] = (words[2], ' '.join(words[3:]) or '{v}', words[2])
        m.result_kinds.add(words[1])
    elif head == 'function_order':
        if words[1] not in ('declared', 'native'):
            raise DeclError('function_order is declared or native')
        m.function_order = words[1]
    else:
        raise DeclError('unknown module statement %s' % head)


def parse_class_line(c, head, words, line, lineno):
    if head == 'engine':
        c.engine = words[1]
    elif head == 'script':
        c.script = words[1]
    elif head == 'classname':
        c.classname = words[1]
    elif head == 'parent':
        c.parent = None if words[1] == 'none' else words[1]
    elif head == 'constructor':
        rest = line.split(None, 1)[1]
        if ':' in rest:
            kind, sigs = rest.split(':', 1)
            c.constructor = kind.strip()
            if c.constructor not in ('args', 'overloaded'):
                raise DeclError('constructor kind %s takes no signature' % c.constructor)
            c.constructor_sigs = [Signature('void ' + s.strip()) for s in split_top(sigs, '|')]
        else:
            c.constructor = rest.strip()
            if c.constructor not in ('new', 'silent', 'unavailable', 'none'):
                raise DeclError('unknown constructor kind %s' % c.constructor)
    elif head == 'ctor':
        c.has_ctor = True
    elif head == 'notref':
        c.is_ref = False
    elif head == 'extend':
        c.extend = True
    elif head == 'finalizer':
        c.finalizer = True
    elif head == 'prop':
        m = re.match(r'^\s*prop\s+(\S+)((?:\s+[^:\s]+)*)\s*:(?!:)(.*)$', line)
        if not m:
            raise DeclError('cannot read: %s' % line)
        opts = parse_options(m.group(2).split())
        sigs = [Signature(x) for x in split_top(m.group(3), '|')]
        if not sigs or len(sigs) > 2:
            raise DeclError('prop %s takes a getter and at most one setter' % m.group(1))
        c.props.append((m.group(1), 'field' in opts, sigs))
    elif head in ('fn', 'static'):
        if ':' not in line:
            raise DeclError('%s needs ": signature"' % head)
        # '::' inside the signature is not the separator: take the first ': ' after the name.
        m = re.match(r'^\s*(fn|static)\s+(\S+)((?:\s+[^:\s]+)*)\s*:(?!:)(.*)$', line)
        if not m:
            raise DeclError('cannot read: %s' % line)
        name = m.group(2)
        opts = parse_options(m.group(3).split())
        sigs = split_top(m.group(4), '|')
        c.functions.append(Function(c, head, name, opts, sigs, lineno))
    else:
        raise DeclError('unknown class statement %s' % head)


# ------------------------------------------------------------------------------------------
# Checks


def check(module):
    if not module.name or not module.namespace or not module.source or not module.register_all:
        raise DeclError('the module needs module, namespace, source and register_all')
    seen = set()
    for key in module.order:
        if key not in module.classes:
            raise DeclError('order names %s, which is not declared' % key)
        if key in seen:
            raise DeclError('order names %s twice' % key)
        seen.add(key)
        parent = module.classes[key].parent
        if parent and parent in module.classes and parent not in seen:
            raise DeclError('%s is registered before its parent %s' % (key, parent))
    natives = set()
    for f in module.functions:
        if f.native_name in natives:
            raise DeclError('function %s declared twice' % f.cfunc)
        natives.add(f.native_name)
        for kind, _ in f.args:
            if kind not in module.kinds:
                raise DeclError('%s: unknown argument kind %s' % (f.script_name, kind))
        if f.result != 'void' and f.result.split(':')[0] not in module.result_kinds:
            raise DeclError('%s: unknown result kind %s' % (f.script_name, f.result))
    for key, c in module.classes.items():
        if key not in seen:
            raise DeclError('class %s is declared but not in the order' % key)
        names = set()
        natives = {}
        for f in c.functions:
            slot = ('s' if f.static else 'i') + f.script_name
            if slot in names:
                raise DeclError('%s declares %s twice' % (key, f.script_name))
            names.add(slot)
            # Two script names may share one native only when they declare the same thing.
            other = natives.setdefault(f.native_name, f)
            if other is not f and other.identity() != f.identity():
                raise DeclError('%s: %s and %s would both be %s; give one native=NAME'
                                % (key, other.script_name, f.script_name, f.native_name))


# ------------------------------------------------------------------------------------------
# Emission

REPORT = 'jsb_report_precondition(cx, __FILE__, __LINE__, "%s", "%s")'


def c_string(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


class Emitter:
    def __init__(self, module):
        self.m = module

    # -- argument conversion ---------------------------------------------------------------

    def convert_args(self, f, sig, count, native, on_fail, indent):
        """Declares and converts the first `count` parameters; on_fail: 'and' (keep going) or 'break'."""
        out = []
        pad = ' ' * indent
        for i in range(count):
            p = sig.params[i]
            var = 'arg%d' % i
            vt = p.var_type()
            if p.is_callback:
                out.append('%s%s %s;' % (pad, vt, var))
                out.append('%sjsb_callback_from_jsval(cx, args.get(%d), args.thisv(), &%s);' % (pad, i, var))
                continue
            init = ' = nullptr' if vt.endswith('*') else '{}'
            out.append('%s%s %s%s;' % (pad, vt, var, init))
            conv = 'jsb_arg(cx, args.get(%d), &%s, state)' % (i, var)
            if on_fail == 'and':
                out.append('%sok = %s && ok;' % (pad, conv))
            else:
                out.append('%sif (!%s) {' % (pad, conv))
                if p.is_object_pointer:
                    out.append('%s    if (state.invalidObject) { %s; return false; }' % (pad, REPORT % (native, 'Invalid Native Object')))
                out.append('%s    break;' % pad)
                out.append('%s}' % pad)
                continue
            if p.is_object_pointer:
                out.append('%sif (state.invalidObject) { %s; return false; }' % (pad, REPORT % (native, 'Invalid Native Object')))
        return out

    def call_args(self, sig, count):
        parts = []
        for i in range(count):
            p = sig.params[i]
            parts.append('arg%d.c_str()' % i if p.is_cstring else 'arg%d' % i)
        return ', '.join(parts)

    # -- result ---------------------------------------------------------------------------

    def result_policy(self, f, sig):
        if 'result' in f.opts:
            return f.opts['result']
        if not sig.ret_is_object:
            return 'value'
        if f.static and not f.overloaded and sig.member.startswith('create'):
            return 'create'
        if f.static and sig.member == 'getInstance':
            return 'singleton'
        return 'object'

    def call_and_return(self, f, sig, count, indent):
        pad = ' ' * indent
        cls = f.cls
        target = '%s::' % cls.cpp if f.static else 'cobj->'
        if f.field:
            if sig.params:
                call = '%s%s = %s' % (target, sig.member, self.call_args(sig, count))
            else:
                call = '%s%s' % (target, sig.member)
        else:
            call = '%s%s(%s)' % (target, sig.member, self.call_args(sig, count))
        lines = []
        if 'returns' in f.opts:
            v = f.opts['returns']
            lines.append('%sargs.rval().set%s();' % (pad, 'Null' if v == 'null' else 'Undefined'))
            lines.append('%sreturn true;' % pad)
            return lines
        if 'fail' in f.opts:
            lines.append('%s%s;' % (pad, REPORT % (f.native_name, f.native_name + ' : Error processing arguments')))
            lines.append('%sreturn false;' % pad)
            return lines
        if sig.returns_void or 'drop' in f.opts or (f.field and sig.params):
            lines.append('%s%s;' % (pad, call))
            lines.append('%sargs.rval().setUndefined();' % pad)
        else:
            policy = self.result_policy(f, sig)
            lines.append('%sauto&& ret = %s;' % (pad, call))
            if policy == 'create':
                lines.append('%sargs.rval().set(jsb_created_to_jsval(cx, ret, "%s"));' % (pad, cls.label))
            elif policy == 'singleton':
                lines.append('%sargs.rval().set(jsb_singleton_to_jsval(cx, ret, "%s"));' % (pad, cls.label))
            else:
                lines.append('%sargs.rval().set(jsb_to_jsval(cx, ret));' % pad)
        lines.append('%sreturn true;' % pad)
        return lines

    # -- functions ------------------------------------------------------------------------

    def this_check(self, f):
        if f.static:
            return []
        n = f.native_name
        return ['    %s* cobj = jsb_this_native<%s>(cx, args);' % (f.cls.cpp, f.cls.cpp),
                '    if (!cobj) { %s; return false; }' % (REPORT % (n, n + ' : Invalid Native Object'))]

    def function(self, f):
        n = f.native_name
        out = ['static bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % n,
               '    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);']
        out += self.this_check(f)
        if 'fail_early' in f.opts:
            out.append('    %s;' % (REPORT % (n, n + ' : Error processing arguments')))
            out.append('    return false;')
            out.append('}')
            return out
        out.append('    JSBArgState state;')
        if f.overloaded:
            for sig in f.sigs:
                for count in range(sig.min_count, sig.max_count + 1):
                    out.append('    do {')
                    out.append('        if (argc != %d) break;' % count)
                    out += self.convert_args(f, sig, count, n, 'break', 8)
                    out += self.call_and_return(f, sig, count, 8)
                    out.append('    } while (0);')
            out.append('    JS_ReportErrorUTF8(cx, %s);' % c_string(n + ' : wrong number of arguments'))
            out.append('    return false;')
        else:
            sig = f.sigs[0]
            for count in range(sig.min_count, sig.max_count + 1):
                out.append('    if (argc == %d) {' % count)
                out.append('        bool ok = true;')
                out += self.convert_args(f, sig, count, n, 'and', 8)
                out.append('        if (!ok) { %s; return false; }' % (REPORT % (n, n + ' : Error processing arguments')))
                out += self.call_and_return(f, sig, count, 8)
                out.append('    }')
            if f.static:
                out.append('    JS_ReportErrorUTF8(cx, %s);' % c_string(n + ' : wrong number of arguments'))
            else:
                out.append('    JS_ReportErrorUTF8(cx, %s, argc, %d);' % (
                    c_string(n + ' : wrong number of arguments: %d, was expecting %d'), sig.min_count))
            out.append('    return false;')
        out.append('}')
        return out

    # -- accessor properties --------------------------------------------------------------

    def accessors(self, c):
        out = []
        for name, field, sigs in c.props:
            getter = sigs[0]
            g = c.sym('get_' + name)
            read = ('cobj->%s' % getter.member) if field else ('cobj->%s()' % getter.member)
            out += ['static bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % g,
                    '    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);',
                    '    %s* cobj = jsb_this_native<%s>(cx, args);' % (c.cpp, c.cpp),
                    '    if (!cobj) { %s; return false; }' % (REPORT % (g, g + ' : Invalid Native Object')),
                    '    auto&& ret = %s;' % read,
                    '    args.rval().set(jsb_to_jsval(cx, ret));',
                    '    return true;',
                    '}']
            if field or len(sigs) > 1:
                st = c.sym('set_' + name)
                vt = value_type(getter.ret) if field else sigs[1].params[0].var_type()
                write = ('cobj->%s = arg0' % getter.member) if field else ('cobj->%s(arg0)' % sigs[1].member)
                out += ['static bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % st,
                        '    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);',
                        '    %s* cobj = jsb_this_native<%s>(cx, args);' % (c.cpp, c.cpp),
                        '    if (!cobj) { %s; return false; }' % (REPORT % (st, st + ' : Invalid Native Object')),
                        '    JSBArgState state;',
                        '    %s arg0{};' % vt,
                        '    if (!jsb_arg(cx, args.get(0), &arg0, state)) { %s; return false; }' % (REPORT % (st, st + ' : Error processing arguments')),
                        '    %s;' % write,
                        '    args.rval().setUndefined();',
                        '    return true;',
                        '}']
        return out

    def property_table(self, c):
        out = ['static const JSPropertySpec %s_props[] = {' % c.sym('')]
        for name, field, sigs in c.props:
            if field or len(sigs) > 1:
                out.append('    JS_PSGS(%s, %s, %s, JSPROP_ENUMERATE | JSPROP_PERMANENT),' % (c_string(name), c.sym('get_' + name), c.sym('set_' + name)))
            else:
                out.append('    JS_PSG(%s, %s, JSPROP_ENUMERATE | JSPROP_PERMANENT),' % (c_string(name), c.sym('get_' + name)))
        out.append('    JS_PS_END};')
        return out

    # -- constructors ---------------------------------------------------------------------

    def new_object(self, c, var, indent):
        pad = ' ' * indent
        if c.is_ref:
            return ['%sJS::RootedObject jsobj(cx, newJSObjectForAutoreleasedRef(cx, %s, jsb_lookup_native_type<%s>(%s), "%s"));'
                    % (pad, var, c.cpp, var, c.label)]
        return ['%sJS::RootedObject jsobj(cx, newJSObjectWithFinalizeHook(cx, %s, jsb_lookup_native_type<%s>(%s), "%s"));'
                % (pad, var, c.cpp, var, c.label)]

    def constructor(self, c):
        if c.constructor in ('silent', 'unavailable', 'none'):
            return []
        n = c.sym('constructor')
        out = ['static bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % n,
               '    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);']
        finish = ['        args.rval().set(jsobj ? JS::ObjectValue(*jsobj) : JS::NullValue());',
                  '        jsb_call_ctor_hook(cx, jsobj, args);',
                  '        return true;']
        if c.constructor == 'new':
            out.append('    {')
            out.append('        auto* cobj = new (std::nothrow) %s();' % c.cpp)
            out.append('        if (!cobj) { JS_ReportOutOfMemory(cx); return false; }')
            out += self.new_object(c, 'cobj', 8)
            out += finish
            out.append('    }')
        elif c.constructor == 'args':
            sig = c.constructor_sigs[0]
            out.append('    {')
            out.append('        JSBArgState state;')
            out.append('        bool ok = true;')
            fake = Function(c, 'fn', 'constructor', {}, [sig.text], c.lineno)
            out += self.convert_args(fake, sig, sig.max_count, n, 'and', 8)
            out.append('        if (!ok) { %s; return false; }' % (REPORT % (n, n + ' : Error processing arguments')))
            out.append('        auto* cobj = new (std::nothrow) %s(%s);' % (c.cpp, self.call_args(sig, sig.max_count)))
            out.append('        if (!cobj) { JS_ReportOutOfMemory(cx); return false; }')
            out += self.new_object(c, 'cobj', 8)
            out += finish
            out.append('    }')
        elif c.constructor == 'overloaded':
            out.append('    JSBArgState state;')
            for sig in c.constructor_sigs:
                out.append('    do {')
                out.append('        if (argc != %d) break;' % sig.max_count)
                fake = Function(c, 'fn', 'constructor', {}, [sig.text], c.lineno)
                out += self.convert_args(fake, sig, sig.max_count, n, 'break', 8)
                out.append('        auto* cobj = new (std::nothrow) %s(%s);' % (c.cpp, self.call_args(sig, sig.max_count)))
                out.append('        if (!cobj) { JS_ReportOutOfMemory(cx); return false; }')
                out.append('        JS::RootedObject jsobj(cx, jsb_new_object_for_binding(cx, jsb_lookup_native_type<%s>(cobj)));' % c.cpp)
                out.append('        autoreleaseAndRoot(cx, jsobj ? createProxy(jsb_native_key(cobj), jsobj) : nullptr, cobj, "%s");' % c.label)
                out += finish
                out.append('    } while (0);')
            out.append('    JS_ReportErrorUTF8(cx, %s);' % c_string(n + ' : wrong number of arguments'))
            out.append('    return false;')
        out.append('}')
        return out

    def ctor(self, c):
        if not c.has_ctor:
            return []
        n = c.sym('ctor')
        bind = ('    autoreleaseAndRoot(cx, proxy, cobj, "%s");' % c.label if c.is_ref
                else '    bindNonRefNative(cx, proxy, cobj, "%s");' % c.label)
        return ['static bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % n,
                '    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);',
                '    JS::RootedObject obj(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);',
                '    auto* cobj = new (std::nothrow) %s();' % c.cpp,
                '    if (!cobj) { JS_ReportOutOfMemory(cx); return false; }',
                '    JSNativeProxy* proxy = createProxy(jsb_native_key(cobj), obj);',
                bind,
                '    jsb_call_ctor_hook(cx, obj, args);',
                '    args.rval().setUndefined();',
                '    return true;',
                '}']

    def finalizer(self, c):
        if not c.finalizer:
            return []
        return ['static void %s(JS::GCContext*, JSObject* obj) {' % c.sym('finalizer'),
                '    if (JSNativeProxy* byObject = proxyForFinalizingObject(obj))',
                '        removeEitherProxy(byObject->native ? proxyForNative(byObject->native) : nullptr, byObject);',
                '    // Only an object made by the script constructor owns its native; one made for an engine-owned',
                '    // native (__cppCreated) does not.',
                '    if (void* owned = jsb_script_owned_native(obj)) delete static_cast<%s*>(owned);' % c.cpp,
                '}']

    # -- registration ---------------------------------------------------------------------

    def register(self, c):
        m = self.m
        out = []
        inst = [f for f in c.functions if not f.static]
        stat = [f for f in c.functions if f.static]
        if c.props:
            out += self.property_table(c)
        out.append('static const JSFunctionSpec %s_funcs[] = {' % c.sym(''))
        for f in inst:
            out.append('    JS_FN(%s, %s, %d, JSPROP_ENUMERATE | JSPROP_PERMANENT),' % (c_string(f.script_name), f.native_name, f.length))
        if c.has_ctor:
            out.append('    JS_FN("ctor", %s, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT),' % c.sym('ctor'))
        out.append('    JS_FS_END};')
        if stat:
            out.append('static const JSFunctionSpec %s_static_funcs[] = {' % c.sym(''))
            for f in stat:
                out.append('    JS_FN(%s, %s, %d, JSPROP_ENUMERATE | JSPROP_PERMANENT),' % (c_string(f.script_name), f.native_name, f.length))
            out.append('    JS_FS_END};')
        if c.finalizer:
            out.append('static const JSClassOps %s_ops = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, %s, nullptr, nullptr, nullptr};'
                       % (c.sym(''), c.sym('finalizer')))
        ctor_fn = {'silent': 'js_engine_silent_constructor',
                   'unavailable': 'jsb_unavailable_constructor<%s>' % c.cpp,
                   'none': 'js_engine_silent_constructor'}.get(c.constructor, c.sym('constructor'))
        out.append('void %s(JSContext* cx, JS::HandleObject ns) {' % c.sym('register'))
        flags = 'JSCLASS_HAS_RESERVED_SLOTS(2)' + (' | JSCLASS_FOREGROUND_FINALIZE' if c.finalizer else '')
        ops = '&%s_ops' % c.sym('') if c.finalizer else 'nullptr'
        out.append('    auto* jsClass = new JSClass{%s, %s, %s, nullptr, nullptr, nullptr};' % (c_string(c.script), flags, ops))
        out.append('    %s_class = jsClass;' % c.sym(''))
        if c.parent and c.parent in m.classes:
            out.append('    JS::RootedObject parentProto(cx, %s_prototype ? %s_prototype->get() : nullptr);'
                       % (m.classes[c.parent].sym(''), m.classes[c.parent].sym('')))
        elif c.parent:
            out.append('    JS::RootedObject parentProto(cx, jsb_prototype_of_type(jsb_static_type_name<%s>()));' % c.parent)
        else:
            out.append('    JS::RootedObject parentProto(cx);')
        out.append('    JS::RootedObject proto(cx, JS_InitClass(cx, ns, parentProto, jsClass, %s, 0, %s, %s_funcs, nullptr, %s));'
                   % (ctor_fn, ('%s_props' % c.sym('')) if c.props else 'nullptr', c.sym(''), ('%s_static_funcs' % c.sym('')) if stat else 'nullptr'))
        out.append('    delete %s_prototype;' % c.sym(''))
        out.append('    %s_prototype = proto ? new JS::PersistentRooted<JSObject*>(cx, proto) : nullptr;' % c.sym(''))
        out.append('    if (!proto) return;')
        out.append('    JS::RootedValue v(cx);')
        out.append('    v.setString(JS_NewStringCopyZ(cx, %s));' % c_string(c.classname))
        out.append('    JS_SetProperty(cx, proto, "_className", v);')
        out.append('    v.setBoolean(true);')
        out.append('    JS_SetProperty(cx, proto, "__nativeObj", v);')
        out.append('    v.setBoolean(%s);' % ('true' if c.is_ref else 'false'))
        out.append('    JS_SetProperty(cx, proto, "__is_ref", v);')
        out.append('    jsb_register_native_type<%s>(cx, jsClass, proto, parentProto);' % c.cpp)
        if c.extend:
            owner = '' if m.namespace == 'global' else m.namespace + '.'
            text = '(function () { %s%s.extend = cc.Class.extend; })()' % (owner, c.script)
            out.append('    evaluateStringOnObject(cx, ns, %s);' % c_string(text))
        out.append('}')
        return out

    # -- C-style functions ----------------------------------------------------------------

    def cfunction(self, f):
        m = self.m
        n = f.native_name
        out = ['bool %s(JSContext* cx, unsigned argc, JS::Value* vp) {' % n,
               '    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);',
               '    if (argc != %d) { %s; return false; }' % (len(f.args), REPORT % (n, 'Invalid number of arguments'))]
        passed = []
        if f.args:
            out.append('    bool ok = true;')
        for i, (kind, ctype) in enumerate(f.args):
            vt, pass_tpl, default_type = m.kinds[kind]
            out.append('    %s a%d{};' % (vt, i))
            out.append('    ok = jsb_ckind_arg_%s(cx, args.get(%d), &a%d) && ok;' % (kind, i, i))
            passed.append(pass_tpl.format(v='a%d' % i, t=ctype or default_type))
        if f.args:
            out.append('    if (!ok) { %s; return false; }' % (REPORT % (n, 'Error processing arguments')))
        call = f.call or '%s(%s)' % (f.cfunc, ', '.join(passed))
        if f.result == 'void':
            out.append('    %s;' % call)
            out.append('    args.rval().setUndefined();')
        else:
            kind = f.result.split(':')[0]
            out.append('    auto ret = %s;' % call)
            out.append('    args.rval().set(jsb_ckind_result_%s(cx, ret));' % kind)
        out.append('    return true;')
        out.append('}')
        return out

    def define_functions(self):
        fns = list(self.m.functions)
        if self.m.function_order == 'native':
            fns.sort(key=lambda f: f.native_name.encode())
        return ['    JS_DefineFunction(cx, ns, %s, %s, %d, %d);' % (c_string(f.script_name), f.native_name, f.length, f.attrs)
                for f in fns]

    # -- files ----------------------------------------------------------------------------

    def header(self):
        m = self.m
        out = ['// Generated by jsbgen.py from the %s module declarations. Do not edit.' % m.name,
               '#pragma once',
               '#include <jsapi.h>',
               '',
               'void %s(JSContext* cx, JS::HandleObject global);' % m.register_all]
        for key in m.order:
            out.append('void %s(JSContext* cx, JS::HandleObject ns);' % m.classes[key].sym('register'))
        for f in m.functions:
            out.append('bool %s(JSContext* cx, unsigned argc, JS::Value* vp);' % f.native_name)
        return '\n'.join(out) + '\n'

    def preamble(self):
        m = self.m
        out = ['// Generated by jsbgen.py from the %s module declarations. Do not edit.' % m.name,
               '#include "%s.hpp"' % m.source,
               '#include "jsb_generated_support.h"',
               '#include "jsb_cfunction_kinds.h"',
               '#include "jsb_helpers.h"']
        for inc in m.includes:
            out.append('#include "%s"' % inc)
        out.append('')
        for u in m.usings:
            out.append('using namespace %s;' % u)
        out.append('')
        return out

    def globals_decl(self, defining):
        out = []
        for key in self.m.order:
            c = self.m.classes[key]
            if defining:
                out.append('JSClass* %s_class = nullptr;' % c.sym(''))
                out.append('JS::PersistentRooted<JSObject*>* %s_prototype = nullptr;' % c.sym(''))
            else:
                out.append('extern JSClass* %s_class;' % c.sym(''))
                out.append('extern JS::PersistentRooted<JSObject*>* %s_prototype;' % c.sym(''))
        return out

    def class_body(self, c):
        out = []
        emitted = set()
        for f in c.functions:
            if f.native_name in emitted or 'external' in f.opts:
                continue
            emitted.add(f.native_name)
            out += self.function(f)
            out.append('')
        out += self.accessors(c)
        out += self.constructor(c)
        out += self.ctor(c)
        out += self.finalizer(c)
        out += self.register(c)
        out.append('')
        return out

    def units(self):
        m = self.m
        keys = list(m.order)
        n = max(1, min(m.units, max(1, len(keys))))
        # Spread classes by weight so the units take about as long to compile.
        buckets = [[] for _ in range(n)]
        weights = [0] * n
        for key in sorted(keys, key=lambda k: -len(m.classes[k].functions)):
            i = weights.index(min(weights))
            buckets[i].append(key)
            weights[i] += 3 + len(m.classes[key].functions)
        order_index = {k: i for i, k in enumerate(keys)}
        files = []
        for i, bucket in enumerate(buckets):
            bucket.sort(key=lambda k: order_index[k])
            out = self.preamble()
            out += self.globals_decl(defining=(i == 0))
            out.append('')
            for key in bucket:
                out += self.class_body(m.classes[key])
            for j, f in enumerate(m.functions):
                if j % n == i:
                    out += self.cfunction(f)
                    out.append('')
            if i == 0:
                out += self.register_all()
            files.append('\n'.join(out) + '\n')
        return files

    def register_all(self):
        m = self.m
        out = ['static void %s_teardown() {' % m.source]
        for key in m.order:
            c = m.classes[key]
            out.append('    delete %s_prototype;' % c.sym(''))
            out.append('    %s_prototype = nullptr;' % c.sym(''))
            out.append('    %s_class = nullptr;' % c.sym(''))
        out.append('}')
        out.append('')
        out.append('void %s(JSContext* cx, JS::HandleObject global) {' % m.register_all)
        out.append('    JS::RootedObject ns(cx);')
        if m.namespace == 'global':
            out.append('    ns = global;')
        elif m.replace_namespace:
            out.append('    ns = JS_NewPlainObject(cx);')
            out.append('    JS::RootedValue nsValue(cx, ns ? JS::ObjectValue(*ns) : JS::NullValue());')
            out.append('    JS_SetProperty(cx, global, %s, nsValue);' % c_string(m.namespace))
        else:
            out.append('    getOrCreateNamespaceObject(cx, global, %s, &ns);' % c_string(m.namespace))
        out.append('    if (!ns) return;')
        out.append('    jsb_add_teardown(%s_teardown);' % m.source)
        for key in m.order:
            out.append('    %s(cx, ns);' % m.classes[key].sym('register'))
        out += self.define_functions()
        out.append('}')
        return out


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', required=True, help='folder for the generated files')
    ap.add_argument('--list', action='store_true', help='print the files that would be written')
    ap.add_argument('decls', nargs='+', help='declaration files of one module')
    a = ap.parse_args(argv)
    try:
        module = parse_files(a.decls)
        check(module)
    except DeclError as e:
        print('jsbgen: %s' % e, file=sys.stderr)
        return 1
    em = Emitter(module)
    units = em.units()
    names = ['%s.hpp' % module.source] + ['%s_%d.cpp' % (module.source, i) for i in range(len(units))]
    if a.list:
        print('\n'.join(names))
        return 0
    os.makedirs(a.out, exist_ok=True)
    write_if_changed(os.path.join(a.out, names[0]), em.header())
    for i, text in enumerate(units):
        write_if_changed(os.path.join(a.out, names[i + 1]), text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
