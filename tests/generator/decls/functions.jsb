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
