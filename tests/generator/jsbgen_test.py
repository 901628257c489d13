"""Declaration errors the generator must refuse, and how it reads C++ signatures."""
import importlib.util
import os
import sys
import tempfile
import unittest

loader = importlib.util.spec_from_file_location('jsbgen', os.environ['JSBGEN'])
jsbgen = importlib.util.module_from_spec(loader)
loader.loader.exec_module(jsbgen)

MODULE = """module t
    namespace tt
    source t_auto
    register_all t_register
    order %s
    end
"""


def generate(order, classes):
    with tempfile.TemporaryDirectory() as d:
        files = []
        for i, text in enumerate([MODULE % order, classes]):
            path = os.path.join(d, '%d.jsb' % i)
            with open(path, 'w') as f:
                f.write(text)
            files.append(path)
        module = jsbgen.parse_files(files)
        jsbgen.check(module)
        return module, jsbgen.Emitter(module).units()


class Refusals(unittest.TestCase):
    CASES = [
        ('A', 'class A\nclass A\n', 'declared twice'),
        ('A B', 'class A\n', 'not declared'),
        ('A', 'class A\nclass B\n', 'not in the order'),
        ('B A', 'class A\nclass B\n    parent A\n', 'before its parent'),
        ('A', 'class A\n    fn f : void f()\n    fn f : void g()\n', 'declares f twice'),
        ('A', 'class A\n    fn f : void g()\n    fn h drop : int g()\n', 'give one native=NAME'),
        ('A', 'class A\n    fn f : this is not C++\n', 'cannot read'),
        ('A', 'class A\n    constructor sometimes\n', 'unknown constructor kind'),
        ('A', 'class A\n    wings 2\n', 'unknown class statement'),
        ('A', 'class A\ncclass B : cpB\n    parent C\ncclass C : cpC\n', 'declared before its parent C'),
        ('A', 'class A\ncclass B : cpB\n    self b\n    method m : void f(self, wood)\n', 'unknown argument kind wood'),
        ('A', 'class A\ncclass B : cpB\n    method m : void f(self)\n', 'names no self kind'),
        ('A', 'class A\ncclass B : cpB\n    constructor : f()\n', 'needs an adopt hook'),
        ('A', 'class A\ncclass B : cpB\n    method m\n', 'needs ": RESULT CFUNC'),
        ('A', 'class A\ncclass B : cpB\n    wings 2\n', 'unknown cclass statement'),
    ]

    def test_each(self):
        for order, classes, text in self.CASES:
            with self.subTest(text=text):
                with self.assertRaises(jsbgen.DeclError) as e:
                    generate(order, classes)
                self.assertIn(text, str(e.exception))


class Signatures(unittest.TestCase):
    def test_reading(self):
        cases = [
            ('void setEye(float, float, float)', 'setEye', 3, 3, 'void'),
            ('const Vec3& getEye() const', 'getEye', 0, 0, 'Vec3'),
            ('Animation* create(const Vector<AnimationFrame*>& frames, float delay, unsigned int loops = 1)', 'create', 2, 3, 'Animation*'),
            ('bool initWithString(const std::string&, const std::function<void(Ref*)>& callback)', 'initWithString', 2, 2, 'bool'),
            ('static Widget* getInstance()', 'getInstance', 0, 0, 'Widget*'),
            ('std::map<int, std::string> getMap(int = 1, int = 2)', 'getMap', 0, 2, 'std::map<int, std::string>'),
            # A result type with parentheses of its own.
            ('const std::function<void()>& getOnEnterCallback() const', 'getOnEnterCallback', 0, 0,
             'std::function<void()>'),
            ('std::function<bool(Node*)> swap(std::function<bool(Node*)>)', 'swap', 1, 1, 'std::function<bool(Node*)>'),
        ]
        for text, member, lo, hi, ret in cases:
            with self.subTest(text=text):
                s = jsbgen.Signature(text)
                self.assertEqual((s.member, s.min_count, s.max_count, s.ret_value_type), (member, lo, hi, ret))
        p = jsbgen.Signature('void f(const std::function<void(const std::string&)>& cb)').params[0]
        self.assertTrue(p.is_callback)
        self.assertEqual(p.var_type(), 'std::function<void(const std::string&)>')
        self.assertTrue(jsbgen.Signature('void f(const char* text)').params[0].is_cstring)
        self.assertTrue(jsbgen.Signature('void f(Node* n)').params[0].is_object_pointer)
        self.assertFalse(jsbgen.Signature('void f(float* n)').params[0].is_object_pointer)

    def test_split_into_units_keeps_every_class_once(self):
        order = ' '.join('C%d' % i for i in range(20))
        classes = ''.join('class C%d\n    fn f : void f()\n' % i for i in range(20))
        module, units = generate(order + '\n    end\n    units 4\n    order', classes)
        self.assertEqual(len(units), 4)
        text = '\n'.join(units)
        for i in range(20):
            self.assertEqual(text.count('const JSBClassDef js_engine_C%d__def = {' % i), 1)

    def test_without_an_order_parents_register_first(self):
        module = MODULE.replace('    order %s\n    end\n', '')
        classes = 'class Leaf\n    parent Mid\nclass Root\nclass Mid\n    parent Root\nclass Lone\n'
        with tempfile.TemporaryDirectory() as d:
            files = []
            for i, text in enumerate([module, classes]):
                files.append(os.path.join(d, '%d.jsb' % i))
                with open(files[-1], 'w') as f:
                    f.write(text)
            m = jsbgen.parse_files(files)
            jsbgen.check(m)
            em = jsbgen.Emitter(m)
            self.assertEqual(em.order(), ['Root', 'Mid', 'Leaf', 'Lone'])
            text = '\n'.join(em.units())
        listed = text[text.index('kClasses[] = {'):]
        self.assertLess(listed.index('js_engine_Root__def'), listed.index('js_engine_Mid__def'))
        self.assertLess(listed.index('js_engine_Mid__def'), listed.index('js_engine_Leaf__def'))


class Sample(unittest.TestCase):
    """sample/ is what the generator makes of decls/, committed so that a reader sees the output.
    Refresh it with: jsbgen.py --out tests/generator/sample tests/generator/decls/*.jsb"""

    def test_sample_is_current(self):
        here = os.path.dirname(os.path.abspath(__file__))
        decls = sorted(os.path.join(here, 'decls', n) for n in os.listdir(os.path.join(here, 'decls')))
        with tempfile.TemporaryDirectory() as out:
            self.assertEqual(jsbgen.main(['--out', out] + decls), 0)
            made = sorted(os.listdir(out))
            kept = sorted(n for n in os.listdir(os.path.join(here, 'sample')) if not n.startswith('.'))
            self.assertEqual(made, kept)
            for name in made:
                with open(os.path.join(out, name), encoding='utf-8') as a, \
                        open(os.path.join(here, 'sample', name), encoding='utf-8') as b:
                    self.assertEqual(a.read(), b.read(), 'sample/%s is stale' % name)


if __name__ == '__main__':
    unittest.main()
