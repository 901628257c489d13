# C-style functions over handles and values (the form of the physics and GL function modules).
function_order native
function counterNew : handle gentest_counter_new()
function counterAdd : void gentest_counter_add(handle:gentest::Counter*, number)
function counterGet : number gentest_counter_get(handle:gentest::Counter*)
function counterIsEmpty : bool01 gentest_counter_is_empty(handle:gentest::Counter*)
function counterFree attrs=7 : void gentest_counter_free(handle:gentest::Counter*)
function strictScale : number gentest_scale(float, int)
function mask : uint gentest_mask(uint, flag:unsigned char)
function sumView length=3 : int gentest_sum_bytes(view) => gentest_sum_bytes(a0.data, a0.size)
function sumFloats : number gentest_sum_floats(f32array, int) => gentest_sum_floats(static_cast<const float*>(a0.data), a1)
function textLength : int gentest_text_length(string)
function offsetOf : int gentest_offset(offset)
function handWritten length=4 attrs=7 external : void hand_written()

function half check=gentest_check_half : number gentest_half(number)

# A C-style class over the counter: objects carry a handle record; `this` gives the counter.
kind counter gentest::Counter*
cclass Tally : gtTally
    self counter
    adopt gentest_tally_adopt
    finalizer gentest_tally_finalize
    constructor check=gentest_check_start : gentest_counter_new_at(number)
    method add check=gentest_check_add : void gentest_counter_add(self, number)
    method get : number gentest_counter_get(self)
    method scaled length=3 : number gentest_scale(self, number, int) => gentest_scale(gentest_counter_get(a0) * a1, a2)
    method twice external=js_gentest_tally_twice length=2
cclass Tally2 : gtTally2
    script SealedTally
    parent Tally
    self counter
    constructor none
