# A module of test classes that uses every form the generator knows.
module gentest
    namespace gt
    prefix js_gentest_
    source jsb_gentest_auto
    register_all jsb_gentest_auto_register_module
    include gentest_engine.h
    using gentest engine
    units 2
    order
        Widget Gadget Plain Reading Sealed Closed Signal Pair
    end
