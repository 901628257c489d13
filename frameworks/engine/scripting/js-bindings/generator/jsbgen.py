#!/usr/bin/env python3
"""Binding generator: reads a module's class declarations and writes its C++ bindings.

A module is a folder of declaration files (*.jsb). One of them starts with a `module` block that
names the module; every other block declares one class. The generator writes tables, split over a
few translation units: per native a record of its name and one thunk per accepted argument count
that calls the engine member; per class its function and property tables and its class record;
the module's class list and register-all. The templates of the runtime's jsb_binding_tables.h
execute them (conversions, count rules, messages, results).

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
        order A B C ...                     # registration order (parents first); may span lines;
        end                                 # ends the `order` list. Without one, classes register
                                            # in declaration order with each parent first.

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
        function_attrs N                    # default property attributes of the functions (5)
        function NAME [length=N] [attrs=N] [check=FN] : RESULT CFUNC(KIND[:CTYPE], ...) [=> CALL]
    Each argument has a kind (handle, number, float, int, uint, flag, word, string, view,
    f32array, i32array, offset, or one the module declares); `:CTYPE` is the C parameter type the
    value is handed as. RESULT is void or a result kind (handle, number, int, uint, bool01, or a
    declared one). CALL is the C++ call when it is not CFUNC(a0, a1, ...) (a view is aN.data and
    aN.size). Natives are prefix + CFUNC; a wrong count or a failed conversion reports the plain
    "Invalid number of arguments" or "Error processing arguments". With the option `external`
    the native prefix + CFUNC is written by hand (declared in an included header): the function
    table names it in its place and nothing is generated for it. `check=FN` names a function
    `const char* FN(a0, a1, ...)` over the converted values that gives the reason to refuse them
    (or null); a refusal is "Error processing arguments" too, with the reason logged after it.

    C-style classes (script classes whose objects carry a handle record, CHandleProxy):
        cclass KEY : CNAME                  # natives prefix + CNAME + _method; records CNAME_class, _def
            script NAME                     # script class name (default: KEY)
            parent KEY                      # a C-style class of this module, declared before
            self KIND                       # `this` gives its handle through jsb_ckind_self_KIND
            constructor none                # fails with "No constructor" (or the count message)
            constructor external NATIVE     # written by hand
            constructor [check=FN] : CFUNC(KIND, ...) [=> CALL]
                                            # the C constructor; the class's adopt hook ties the
                                            # new native to the new object
            adopt FN                        # bool FN(JSContext*, JS::HandleObject, T*)
            finalizer FN                    # void FN(JS::GCContext*, JSObject*)
            trace FN                        # void FN(JSTracer*, JSObject*)
            method NAME [length=N] [check=FN] : RESULT CFUNC(self, KIND, ...) [=> CALL]
            method NAME external=NATIVE [length=N]
    A method checks the count, takes the handle of `this` (its failure message comes from the self
    kind), converts its arguments and calls; `self` stands for that handle among the arguments.

    SIG is a C++ member declaration: `RET member(PARAMS) [const]`; a parameter written with
    `= default` is optional (the engine's own default applies when it is omitted). A parameter of
    type `Point` (the engine's other name for Vec2) converts as a point, whose coordinates may be
    NaN; one of type Vec2 refuses NaN. Several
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
        replaced         a hand-written registration defines the name again on the same object,
                         with attributes of its own: the entry is enumerable but not permanent
                         (the engine keeps a permanent property's enumerability)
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
        if value_type(self.type) in ('Point', 'engine::Point'):
            return 'JSBPoint'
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


class _Call:
    def __init__(self, ret, member, params):
        self._groups = (None, ret, member, params)

    def group(self, i):
        return self._groups[i]


def split_call(text):
    """`RET member(PARAMS)` split at the parameter list that ends the text (a result type may hold
    parentheses of its own, as std::function<void()> does); None when the text is no call."""
    if not text.endswith(')'):
        return None
    depth = 0
    for i in range(len(text) - 1, -1, -1):
        if text[i] == ')':
            depth += 1
        elif text[i] == '(':
            depth -= 1
            if depth == 0:
                m = re.match(r'^(.*?)\b([A-Za-z_~][\w:]*)\s*$', text[:i], re.S)
                return _Call(m.group(1), m.group(2), text[i + 1:-1]) if m else None
    return None


class Signature:
    def __init__(self, text):
        text = text.strip()
        self.text = text
        self.const = False
        if text.endswith('const'):
            self.const = True
            text = text[:-5].strip()
        m = split_call(text)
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

    @property
    def flags(self):
        return 'kJSBReplacedFunctionFlags' if 'replaced' in self.opts else 'kJSBFunctionFlags'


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
        return int(self.opts.get('attrs', self.module.function_attrs))

    @property
    def check(self):
        return self.opts.get('check')


class CMethod(CFunction):
    """A method of a C-style class: a C function whose argument `self` is the handle of `this`."""

    def __init__(self, cls, name, opts, text, lineno):
        self.cls = cls
        self.external = opts.get('external')
        if self.external:
            self.module, self.script_name, self.opts, self.lineno = cls.module, name, opts, lineno
            self.result, self.cfunc, self.call, self.args = 'void', None, None, []
            return
        CFunction.__init__(self, cls.module, name, opts, text, lineno)

    @property
    def native_name(self):
        return self.external or '%s%s_%s' % (self.module.prefix, self.cls.cname, self.script_name)

    @property
    def script_args(self):
        return [a for a in self.args if a[0] != 'self']

    @property
    def length(self):
        return int(self.opts.get('length', len(self.script_args)))


class CClass:
    def __init__(self, module, key, cname, lineno):
        self.module = module
        self.key = key
        self.cname = cname
        self.lineno = lineno
        self.script = key
        self.parent = None
        self.self_kind = None
        self.constructor = 'none'  # none | external | made
        self.constructor_native = None
        self.constructor_fn = None
        self.adopt = None
        self.finalizer = None
        self.trace = None
        self.methods = []

    def sym(self, suffix):
        return '%s%s_%s' % (self.module.prefix, self.cname, suffix)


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
        self.function_attrs = 5
        self.cclasses = {}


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
                if head == 'cclass':
                    m = re.match(r'^\s*cclass\s+(\w+)\s*:\s*(\w+)\s*$', line)
                    if not m:
                        raise DeclError('cclass needs KEY : CNAME')
                    if m.group(1) in module.cclasses or m.group(1) in module.classes:
                        raise DeclError('class %s declared twice' % m.group(1))
                    current = CClass(module, m.group(1), m.group(2), lineno)
                    module.cclasses[m.group(1)] = current
                    continue
                # Function statements belong to the module wherever they stand.
                if current is module or head in ('function', 'kind', 'function_order', 'function_attrs'):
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
                if isinstance(current, CClass):
                    parse_cclass_line(current, head, words, line, lineno)
                    continue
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
    elif head == 'function_attrs':
        m.function_attrs = int(words[1])
    else:
        raise DeclError('unknown module statement %s' % head)


def parse_cclass_line(c, head, words, line, lineno):
    if head == 'script':
        c.script = words[1]
    elif head == 'parent':
        c.parent = words[1]
    elif head == 'self':
        c.self_kind = words[1]
    elif head in ('adopt', 'finalizer', 'trace'):
        setattr(c, head, words[1])
    elif head == 'constructor':
        rest = line.split(None, 1)[1].strip()
        m = re.match(r'^([^:]*):(?!:)(.*)$', rest)
        if m:
            c.constructor = 'made'
            c.constructor_fn = CFunction(c.module, c.script, parse_options(m.group(1).split()), 'void ' + m.group(2),
                                         lineno)
        elif rest == 'none':
            c.constructor = 'none'
        elif words[1] == 'external' and len(words) == 3:
            c.constructor, c.constructor_native = 'external', words[2]
        else:
            raise DeclError('unknown constructor form %s' % rest)
    elif head == 'method':
        m = re.match(r'^\s*method\s+(\S+)((?:\s+[^:\s]+)*)\s*(?::(?!:)(.*))?$', line)
        if not m:
            raise DeclError('cannot read: %s' % line)
        opts = parse_options(m.group(2).split())
        if m.group(3) is None and 'external' not in opts:
            raise DeclError('method %s needs ": RESULT CFUNC(...)" or external=NATIVE' % m.group(1))
        c.methods.append(CMethod(c, m.group(1), opts, m.group(3) or '', lineno))
    else:
        raise DeclError('unknown cclass statement %s' % head)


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
    placed = set()
    for key, c in module.cclasses.items():
        if c.parent and c.parent not in placed:
            raise DeclError('C-style class %s is declared before its parent %s' % (key, c.parent))
        placed.add(key)
        names = set()
        for f in c.methods:
            if f.script_name in names:
                raise DeclError('%s declares %s twice' % (key, f.script_name))
            names.add(f.script_name)
            if f.external:
                continue
            if not c.self_kind and any(k == 'self' for k, _ in f.args):
                raise DeclError('%s: %s takes self, but the class names no self kind' % (key, f.script_name))
            for kind, _ in f.script_args:
                if kind not in module.kinds:
                    raise DeclError('%s.%s: unknown argument kind %s' % (key, f.script_name, kind))
            if f.result != 'void' and f.result.split(':')[0] not in module.result_kinds:
                raise DeclError('%s.%s: unknown result kind %s' % (key, f.script_name, f.result))
        if c.constructor == 'made':
            if not c.adopt:
                raise DeclError('%s: a constructor over a C function needs an adopt hook' % key)
            for kind, _ in c.constructor_fn.args:
                if kind not in module.kinds:
                    raise DeclError('%s constructor: unknown argument kind %s' % (key, kind))
    for key, c in module.classes.items():
        if module.order and key not in seen:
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
#
# The generated code is tables: per native a record (JSBNativeInfo, named as the native) and one
# thunk per accepted argument count that calls the engine member; the templates of
# jsb_binding_tables.h execute them. Classes and the module are tables as well.


def c_string(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


FORM = {'single': 'JSBForm::Single', 'overloaded': 'JSBForm::Overloaded', 'fail_early': 'JSBForm::FailEarly'}


class Emitter:
    def __init__(self, module):
        self.m = module

    # -- pieces ---------------------------------------------------------------------------

    def info(self, name, label):
        return 'static constexpr JSBNativeInfo %s{"%s", "%s", kFile, __LINE__};' % (name, name, label)

    @staticmethod
    def thunk_params(sig, count):
        """Parameter declarations of a thunk taking the first `count` parameters, and the call's arguments."""
        decls, call = [], []
        for i in range(count):
            p = sig.params[i]
            vt = p.var_type()
            decls.append(('%s a%d' if vt.endswith('*') else '%s& a%d') % (vt, i))
            call.append('a%d.c_str()' % i if p.is_cstring else 'a%d' % i)
        return decls, ', '.join(call)

    def policy(self, f):
        if 'returns' in f.opts:
            return 'JSBResult::Null' if f.opts['returns'] == 'null' else 'JSBResult::Undefined'
        if 'fail' in f.opts:
            return 'JSBResult::Fail'
        sig = f.sigs[0]
        if 'drop' in f.opts or (f.field and sig.params) or all(x.returns_void for x in f.sigs):
            return 'JSBResult::Void'
        policy = f.opts.get('result')
        if policy is None and sig.ret_is_object and not f.overloaded:
            if f.static and sig.member.startswith('create'):
                policy = 'create'
            elif f.static and sig.member == 'getInstance':
                policy = 'singleton'
        return {'create': 'JSBResult::Create', 'singleton': 'JSBResult::Singleton'}.get(policy, 'JSBResult::Value')

    def thunk(self, f, sig, count, name, calls):
        """One block: a static function calling the engine with `count` arguments."""
        cls = f.cls
        decls, args = self.thunk_params(sig, count)
        if not f.static:
            decls.insert(0, '%s* self' % cls.cpp)
        target = '%s::' % cls.cpp if f.static else 'self->'
        if f.field:
            call = ('%s%s = %s' % (target, sig.member, args)) if sig.params else '%s%s' % (target, sig.member)
        else:
            call = '%s%s(%s)' % (target, sig.member, args)
        if not calls:
            return 'static void %s(%s) {}' % (name, ', '.join(decls))
        if sig.returns_void or 'drop' in f.opts or (f.field and sig.params):
            return 'static void %s(%s) { %s; }' % (name, ', '.join(decls), call)
        return 'static decltype(auto) %s(%s) { return %s; }' % (name, ', '.join(decls), call)

    def blocks(self, f):
        """(sig, count) of every block, in the order they are tried."""
        if f.overloaded:
            return [(sig, n) for sig in f.sigs for n in range(sig.min_count, sig.max_count + 1)]
        sig = f.sigs[0]
        return [(sig, n) for n in range(sig.min_count, sig.max_count + 1)]

    def function(self, f):
        """Declarations of one native; gives (lines, the native expression for the tables)."""
        n = f.native_name
        lines = [self.info(n, f.cls.label)]
        self_type = 'void' if f.static else f.cls.cpp
        if 'fail_early' in f.opts:
            return lines, '(jsb_native<%s, &%s, JSBForm::FailEarly, JSBResult::Fail>)' % (self_type, n)
        policy = self.policy(f)
        calls = policy not in ('JSBResult::Null', 'JSBResult::Undefined', 'JSBResult::Fail')
        names = []
        for i, (sig, count) in enumerate(self.blocks(f)):
            name = '%s_%d' % (n, i)
            names.append(name)
            lines.append(self.thunk(f, sig, count, name, calls))
        form = FORM['overloaded' if f.overloaded else 'single']
        return lines, '(jsb_native<%s, &%s, %s, %s, %s>)' % (self_type, n, form, policy, ', '.join(names))

    def accessors(self, c):
        lines, rows = [], []
        for name, field, sigs in c.props:
            getter = sigs[0]
            g = c.sym('get_' + name)
            read = ('self->%s' % getter.member) if field else ('self->%s()' % getter.member)
            lines.append(self.info(g, c.label))
            lines.append('static decltype(auto) %s_read(%s* self) { return %s; }' % (g, c.cpp, read))
            get = '(jsb_getter<%s, &%s, %s_read>)' % (c.cpp, g, g)
            if field or len(sigs) > 1:
                st = c.sym('set_' + name)
                vt = value_type(getter.ret) if field else sigs[1].params[0].var_type()
                write = ('self->%s = a0' % getter.member) if field else ('self->%s(a0)' % sigs[1].member)
                lines.append(self.info(st, c.label))
                lines.append('static void %s_write(%s* self, %s& a0) { %s; }' % (st, c.cpp, vt, write))
                rows.append('    JS_PSGS(%s, %s, (jsb_setter<%s, &%s, %s_write>), kJSBFunctionFlags),'
                            % (c_string(name), get, c.cpp, st, st))
            else:
                rows.append('    JS_PSG(%s, %s, kJSBFunctionFlags),' % (c_string(name), get))
        return lines, rows

    def constructor(self, c):
        """Declarations of the constructor; gives (lines, the native expression)."""
        if c.constructor in ('silent', 'none'):
            return [], 'js_engine_silent_constructor'
        if c.constructor == 'unavailable':
            return [], 'jsb_unavailable_constructor<%s>' % c.cpp
        n = c.sym('constructor')
        lines = [self.info(n, c.label)]
        if c.constructor == 'new':
            return lines, '(jsb_constructor_new<%s, &%s>)' % (c.cpp, n)
        names = []
        for i, sig in enumerate(c.constructor_sigs):
            name = '%s_%d' % (n, i)
            names.append(name)
            decls, args = self.thunk_params(sig, sig.max_count)
            lines.append('static %s* %s(%s) { return new (std::nothrow) %s(%s); }'
                         % (c.cpp, name, ', '.join(decls), c.cpp, args))
        if c.constructor == 'args':
            return lines, '(jsb_constructor_args<%s, &%s, %s>)' % (c.cpp, n, names[0])
        return lines, '(jsb_constructor_overloaded<%s, &%s, %s>)' % (c.cpp, n, ', '.join(names))

    # -- a class --------------------------------------------------------------------------

    def class_body(self, c):
        m = self.m
        out = ['// %s (%s)' % (c.script, c.cpp)]
        natives = {}
        for f in c.functions:
            if f.native_name in natives:
                continue
            if 'external' in f.opts:
                natives[f.native_name] = f.native_name
                continue
            lines, expr = self.function(f)
            out += lines
            natives[f.native_name] = expr
        prop_lines, prop_rows = self.accessors(c)
        out += prop_lines
        ctor_lines, ctor_expr = self.constructor(c)
        out += ctor_lines
        if c.has_ctor:
            out.append(self.info(c.sym('ctor'), c.label))
        base = c.sym('')
        if prop_rows:
            out.append('static const JSPropertySpec %sprops[] = {' % base)
            out += prop_rows
            out.append('    JS_PS_END};')
        out.append('static const JSFunctionSpec %sfuncs[] = {' % base)
        for f in c.functions:
            if not f.static:
                out.append('    JS_FN(%s, %s, %d, %s),' % (c_string(f.script_name), natives[f.native_name], f.length, f.flags))
        if c.has_ctor:
            out.append('    JS_FN("ctor", (jsb_ctor<%s, &%s>), 0, kJSBFunctionFlags),' % (c.cpp, c.sym('ctor')))
        out.append('    JS_FS_END};')
        stat = [f for f in c.functions if f.static]
        if stat:
            out.append('static const JSFunctionSpec %sstatic_funcs[] = {' % base)
            for f in stat:
                out.append('    JS_FN(%s, %s, %d, %s),' % (c_string(f.script_name), natives[f.native_name], f.length, f.flags))
            out.append('    JS_FS_END};')
        flags = 'JSCLASS_HAS_RESERVED_SLOTS(2)' + (' | JSCLASS_FOREGROUND_FINALIZE' if c.finalizer else '')
        ops = '&kJSBFinalizingOps<%s>' % c.cpp if c.finalizer else 'nullptr'
        if c.parent and c.parent in m.classes:
            parent, parent_key = '&%s_def' % m.classes[c.parent].sym(''), 'nullptr'
        elif c.parent:
            parent, parent_key = 'nullptr', '&jsb_static_type_name<%s>' % c.parent
        else:
            parent, parent_key = 'nullptr', 'nullptr'
        out.append('extern const JSBClassDef %s_def = {{%s, %s, %s}, %s, %s, %s, %s,' % (
            base, c_string(c.script), flags, ops, c_string(c.classname), parent, parent_key, ctor_expr))
        out.append('    %s, %sfuncs, %s, &jsb_register_native_type<%s>, %s, %s, nullptr};'
                   % ('%sprops' % base if prop_rows else 'nullptr', base, '%sstatic_funcs' % base if stat else 'nullptr',
                      c.cpp, 'true' if c.is_ref else 'false', 'true' if c.extend else 'false'))
        out.append('')
        return out

    # -- C-style functions ----------------------------------------------------------------

    def call_thunk(self, name, f, self_kind=None):
        """The thunk of a C call: takes the converted values (the handle of `this` for `self`)."""
        m = self.m
        decls, passed = [], []
        for i, (kind, ctype) in enumerate(f.args):
            vt, pass_tpl, default_type = m.kinds[self_kind if kind == 'self' else kind]
            decls.append('%s a%d' % (vt, i))
            passed.append(pass_tpl.format(v='a%d' % i, t=ctype or default_type))
        call = f.call or '%s(%s)' % (f.cfunc, ', '.join(passed))
        if f.result == 'void':
            return 'static void %s(%s) { %s; }' % (name, ', '.join(decls), call), 'nullptr'
        return ('static auto %s(%s) { return %s; }' % (name, ', '.join(decls), call),
                'jsb_ckind_result_%s' % f.result.split(':')[0])

    def cfunction(self, f):
        n = f.native_name
        if 'external' in f.opts:
            return ['extern const JSBFunctionDef %s_def = {%s, %s, %d, %d};'
                    % (n, c_string(f.script_name), n, f.length, f.attrs), '']
        out = [self.info(n, '')]
        thunk, result = self.call_thunk('%s_call' % n, f)
        out.append(thunk)
        converters = ''.join(', jsb_ckind_arg_%s' % kind for kind, _ in f.args)
        out.append('extern const JSBFunctionDef %s_def = {%s, (jsb_cfunction<&%s, %s_call, %s, %s%s>), %d, %d};'
                   % (n, c_string(f.script_name), n, n, f.check or 'nullptr', result, converters, f.length, f.attrs))
        out.append('')
        return out

    def cclass_body(self, c):
        out = ['// %s (C-style class %s)' % (c.script, c.cname)]
        out.append('static const JSClassOps %s = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, %s, nullptr, nullptr, %s};'
                   % (c.sym('ops'), c.finalizer or 'nullptr', c.trace or 'nullptr'))
        flags = 'JSCLASS_HAS_RESERVED_SLOTS(1)' + (' | JSCLASS_FOREGROUND_FINALIZE' if c.finalizer else '')
        out.append('extern const JSClass %s = {%s, %s, &%s};' % (c.sym('class'), c_string(c.script), flags, c.sym('ops')))
        rows = []
        for f in c.methods:
            n = f.native_name
            if f.external:
                rows.append('    JS_FN(%s, %s, %d, kJSBFunctionFlags),' % (c_string(f.script_name), n, f.length))
                continue
            out.append(self.info(n, ''))
            thunk, result = self.call_thunk('%s_call' % n, f, c.self_kind)
            out.append(thunk)
            converters = ''.join(', jsb_ckind_arg_%s' % kind for kind, _ in f.script_args)
            rows.append('    JS_FN(%s, (jsb_cmethod<&%s, %s_call, %s, %s, jsb_ckind_self_%s%s>), %d, kJSBFunctionFlags),'
                        % (c_string(f.script_name), n, n, f.check or 'nullptr', result, c.self_kind, converters, f.length))
        ctor = c.sym('constructor')
        if c.constructor == 'external':
            ctor_expr = c.constructor_native
        elif c.constructor == 'none':
            out.append(self.info(ctor, ''))
            ctor_expr = '(jsb_cclass_no_constructor<&%s>)' % ctor
        else:
            f = c.constructor_fn
            out.append(self.info(ctor, ''))
            thunk, _ = self.call_thunk('%s_call' % ctor, f)
            out.append(thunk.replace('static void', 'static auto', 1).replace('{ ', '{ return ', 1))
            converters = ''.join(', jsb_ckind_arg_%s' % kind for kind, _ in f.args)
            ctor_expr = '(jsb_cconstructor<&%s, &%s, %s_call, %s, %s%s>)' % (
                ctor, c.sym('def'), ctor, f.check or 'nullptr', c.adopt, converters)
        out.append('static const JSFunctionSpec %s[] = {' % c.sym('funcs'))
        out += rows
        out.append('    JS_FS_END};')
        parent = '&%s' % self.m.cclasses[c.parent].sym('def') if c.parent else 'nullptr'
        out.append('extern const JSBCClassDef %s = {&%s, %s, %s, %s, nullptr};'
                   % (c.sym('def'), c.sym('class'), parent, ctor_expr, c.sym('funcs')))
        out.append('')
        return out

    # -- files ----------------------------------------------------------------------------

    def header(self):
        m = self.m
        out = ['// Generated by jsbgen.py from the %s module declarations. Do not edit.' % m.name,
               '#pragma once',
               '#include <jsapi.h>',
               '',
               'void %s(JSContext* cx, JS::HandleObject global);' % m.register_all]
        if m.cclasses:
            out += ['', 'struct JSBCClassDef;']
            for c in m.cclasses.values():
                out.append('extern const JSClass %s;' % c.sym('class'))
                out.append('extern const JSBCClassDef %s;' % c.sym('def'))
        return '\n'.join(out) + '\n'

    def preamble(self, bucket, first):
        """Includes, and the class records of other units this one names: all of them in the first
        unit (it lists the module), else the parents of its classes."""
        m = self.m
        out = ['// Generated by jsbgen.py from the %s module declarations. Do not edit.' % m.name,
               '#include "%s.hpp"' % m.source,
               '#include "jsb_binding_tables.h"',
               '#include "jsb_cfunction_kinds.h"']
        for inc in m.includes:
            out.append('#include "%s"' % inc)
        out.append('')
        for u in m.usings:
            out.append('using namespace %s;' % u)
        out.append('')
        out.append('static constexpr const char* kFile = __FILE__;')
        if first:
            named = self.order()
        else:
            named = []
            for key in bucket:
                parent = m.classes[key].parent
                if parent in m.classes and parent not in bucket and parent not in named:
                    named.append(parent)
        for key in named:
            out.append('extern const JSBClassDef %s_def;' % m.classes[key].sym(''))
        for c in m.cclasses.values():
            out.append('extern const JSBCClassDef %s;' % c.sym('def'))
        if first:
            for f in m.functions:
                out.append('extern const JSBFunctionDef %s_def;' % f.native_name)
        out.append('')
        return out

    def order(self):
        """The registration order: the declared one, else parents first in declaration order."""
        m = self.m
        if m.order:
            return list(m.order)
        placed, out = set(), []

        def place(key):
            if key in placed:
                return
            parent = m.classes[key].parent
            if parent in m.classes:
                place(parent)
            placed.add(key)
            out.append(key)
        for key in m.classes:
            place(key)
        return out

    def units(self):
        m = self.m
        keys = self.order()
        n = max(1, min(m.units, max(1, len(keys) + len(m.cclasses) + len(m.functions))))
        # Spread classes by weight so the units take about as long to compile.
        buckets = [[] for _ in range(n)]
        weights = [0] * n
        for key in sorted(keys, key=lambda k: -len(m.classes[k].functions)):
            i = weights.index(min(weights))
            buckets[i].append(key)
            weights[i] += 3 + len(m.classes[key].functions)
        cbuckets = [[] for _ in range(n)]
        for key in sorted(m.cclasses, key=lambda k: -len(m.cclasses[k].methods)):
            i = weights.index(min(weights))
            cbuckets[i].append(key)
            weights[i] += 3 + len(m.cclasses[key].methods)
        order_index = {k: i for i, k in enumerate(keys)}
        corder = {k: i for i, k in enumerate(m.cclasses)}
        files = []
        for i, bucket in enumerate(buckets):
            bucket.sort(key=lambda k: order_index[k])
            cbuckets[i].sort(key=lambda k: corder[k])
            out = self.preamble(bucket, i == 0)
            for key in bucket:
                out += self.class_body(m.classes[key])
            for key in cbuckets[i]:
                out += self.cclass_body(m.cclasses[key])
            for j, f in enumerate(m.functions):
                if j % n == i:
                    out += self.cfunction(f)
            if i == 0:
                out += self.register_all()
            files.append('\n'.join(out) + '\n')
        return files

    def register_all(self):
        m = self.m
        out = ['static const JSBClassDef* const kClasses[] = {']
        out += ['    &%s_def,' % m.classes[key].sym('') for key in self.order()]
        out.append('    nullptr};')
        fns = list(m.functions)
        if m.function_order == 'native':
            fns.sort(key=lambda f: f.native_name.encode())
        out.append('static const JSBFunctionDef* const kFunctions[] = {')
        out += ['    &%s_def,' % f.native_name for f in fns]
        out.append('    nullptr};')
        out.append('static const JSBCClassDef* const kCClasses[] = {')
        out += ['    &%s,' % c.sym('def') for c in m.cclasses.values()]
        out.append('    nullptr};')
        mode = 'Global' if m.namespace == 'global' else 'Replace' if m.replace_namespace else 'GetOrCreate'
        out.append('static const JSBModuleDef kModule = {%s, JSBNamespace::%s, kClasses, %d, kFunctions, %d, kCClasses, %d};'
                   % (c_string(m.namespace), mode, len(m.classes), len(fns), len(m.cclasses)))
        out.append('')
        out.append('static void %s_teardown() { jsb_teardown_module(kModule); }' % m.source)
        out.append('')
        out.append('void %s(JSContext* cx, JS::HandleObject global) {' % m.register_all)
        out.append('    jsb_add_teardown(%s_teardown);' % m.source)
        out.append('    jsb_register_module(cx, global, kModule);')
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
