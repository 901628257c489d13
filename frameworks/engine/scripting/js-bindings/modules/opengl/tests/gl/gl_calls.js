// The gl object on a real GL context: conversions per argument kind, a linked program's queries,
// buffers and framebuffers, and every array that is shorter than what GL reads or writes refused.
// Own scope: the script tests share one global when run together.
(function () {
var ARRAY_BUFFER = 0x8892, ELEMENT_ARRAY_BUFFER = 0x8893, STATIC_DRAW = 0x88E4;
var TEXTURE_2D = 0x0DE1, RGBA = 0x1908, UNSIGNED_BYTE = 0x1401, UNSIGNED_SHORT = 0x1403, FLOAT = 0x1406;
var FRAMEBUFFER = 0x8D40, COLOR_ATTACHMENT0 = 0x8CE0;
function f32(x) { return new Float32Array([x])[0]; }
function drain() { while (gl.getError() !== 0) {} }
drain();

// ---- conversions per kind ----
gl.clearColor(0.2, 0.4, 0.6, 1);
assertEq(__test.glGet(0x0C22, 4, "f"), [f32(0.2), f32(0.4), f32(0.6), 1], "floats in single precision");
gl.lineWidth(2.5);
assertEq(__test.glGet(0x0B21, 1, "f"), [2.5]);
gl.stencilFunc(0x0207, 0, -1);
assertEq(__test.glGet(0x0B93, 1, "l"), [4294967295], "uint: -1 gives 4294967295");
gl.stencilFunc(0x0207, 0, 255);
gl.activeTexture(4294967296 + 0x84C1);
assertEq(__test.glGet(0x84E0, 1, "i"), [0x84C1], "uint: the low 32 bits of the truncation");
gl.activeTexture(0x84C0);
gl.colorMask(true, false, 1, 0);
assertEq(__test.glGet(0x0C23, 4, "b"), [1, 0, 1, 0], "bool: true 1, false 0");
gl.colorMask(1, 1, 1, 1);
gl.clearStencil(2.9);
assertEq(__test.glGet(0x0B91, 1, "i"), [2], "int: truncated");
gl.clearStencil(0);
gl.activeTexture(-1);
assertEq(gl.getError(), 0x0500, "4294967295 reaches GL, which refuses the enumeration");
assertEq(gl.getError(), 0, "and nothing after a successful call");

// ---- a linked program ----
var vs = gl._createShader(0x8B31), fs = gl._createShader(0x8B30);
gl._shaderSource(vs, "attribute vec4 a_position;\n" +
    "uniform vec3 u_vector3; uniform mat3 u_matrix3; uniform ivec2 u_ints; uniform float u_one;\n" +
    "uniform float u_list[3]; uniform bool u_flag; uniform int u_int;\n" +
    "uniform vec4 u_a_uniform_name_longer_than_every_attribute_name;\n" +
    "void main() { gl_Position = a_position + vec4(u_vector3, u_one) + vec4(u_matrix3[1], float(u_ints.y)) +\n" +
    "  vec4(u_list[0] + u_list[2], float(u_flag), float(u_int), 0.0) + u_a_uniform_name_longer_than_every_attribute_name; }");
gl._compileShader(vs);
assertEq(gl._getShaderParameter(vs, 0x8B81), 1, "compiled: the number 1");
gl._shaderSource(fs, "uniform sampler2D u_texture;\n" +
    "void main() { gl_FragColor = texture2D(u_texture, vec2(0.5)); }");
gl._compileShader(fs);
var p = gl._createProgram();
gl._attachShader(p, vs);
gl._attachShader(p, fs);
gl._linkProgram(p);
assertEq(gl._getProgramParameter(p, 0x8B82), 1, "linked: the number 1, not a boolean: " + gl._getProgramInfoLog(p));
assertEq(gl._getProgramInfoLog(p), "", "no messages");
assertEq(gl._getAttachedShaders(p).sort(), [vs, fs].sort());
assertEq(gl.isProgram(p), 1);
assertEq(gl.isShader(p), 0);
gl._useProgram(p);
function at(name) { return gl._getUniformLocation(p, name); }
gl.uniform3f(at("u_vector3"), 1, 2, 3);
var v3 = gl._getUniform(p, at("u_vector3"));
assert(v3 instanceof Float32Array, "a Float32Array");
assertEq(Array.prototype.slice.call(v3), [1, 2, 3]);
gl.uniform1f(at("u_one"), 0.5);
assertEq(Array.prototype.slice.call(gl._getUniform(p, at("u_one"))), [0.5]);
gl.uniformMatrix3fv(at("u_matrix3"), false, new Float32Array([1, 2, 3, 4, 5, 6, 7, 8, 9]));
assertEq(Array.prototype.slice.call(gl._getUniform(p, at("u_matrix3"))), [1, 2, 3, 4, 5, 6, 7, 8, 9]);
gl.uniform2i(at("u_ints"), 2.9, -2.9);
var ints = gl._getUniform(p, at("u_ints"));
assert(ints instanceof Int32Array, "an Int32Array");
assertEq(Array.prototype.slice.call(ints), [2, -2], "int: 2.9 gives 2, -2.9 gives -2");
gl.uniform1fv(at("u_list"), 3, new Float32Array([4, 5, 6]));
assertEq(Array.prototype.slice.call(gl._getUniform(p, at("u_list"))), [4], "the first element");
eachCase([["u_texture"], ["u_flag"], ["u_list[1]"], ["nothing"]], function (row) {
    assertThrows(function () { gl._getUniform(p, at(row[0])); }, "JSB_glGetUniformfv: Uniform Type not supported");
});
assertEq(at("nothing"), -1);
var out = __test.captureStdout(function () { at("u_one"); at("missing"); });
assertEq(out, "u_one missing ", "each queried name and a blank");
var bad = gl._getActiveAttrib(p, 99);
assertEq([bad.size, bad.type, bad.name], [-1, -1, ""], "an index GL rejects");
var d = Object.getOwnPropertyDescriptor(bad, "name");
assertEq([d.enumerable, d.writable, d.configurable], [true, true, false]);
var attrib = gl._getActiveAttrib(p, 0);
assertEq([attrib.size, attrib.type, attrib.name], [1, 0x8B52, "a_position"]);
var names = [];
for (var i = 0; i < gl._getProgramParameter(p, 0x8B86); ++i) names.push(gl._getActiveUniform(p, i).name);
assert(names.indexOf("u_a_uniform_name_longer_than_every_attribute_name") >= 0, "the whole long name");
assertEq(gl._getUniform(p, at("u_int")).length, 1);
gl._shaderSource(vs, 42);
assertEq(gl._getShaderSource(vs), "42", "a number's text");
assertEq(gl._getProgramParameter(0xFFFF, 0x8B82), 0, "what GL leaves unset is 0");
assertEq(gl._getProgramInfoLog(0xFFFF), "");
drain();

// ---- buffers, textures, framebuffers ----
var buffer = gl._createBuffer();
assertEq(gl.isBuffer(buffer), 0, "a name only until bound");
gl._bindBuffer(ARRAY_BUFFER, buffer);
assertEq(gl.isBuffer(buffer), 1);
gl.bufferData(ARRAY_BUFFER, new Uint8Array(16), STATIC_DRAW);
assertEq(__test.bufferSize(ARRAY_BUFFER), 16);
gl.bufferData(ARRAY_BUFFER, new Float32Array(16), STATIC_DRAW);
assertEq(__test.bufferSize(ARRAY_BUFFER), 64, "a view gives its bytes");
gl.bufferSubData(ARRAY_BUFFER, 8, new Float32Array([1, 2]));
assertEq(gl.getError(), 0);
gl.vertexAttribPointer(0, 2, FLOAT, false, 8, 8);
assertEq(gl.getError(), 0, "an offset into the bound buffer");
gl._bindBuffer(ARRAY_BUFFER, 0);
assertThrows(function () { gl.vertexAttribPointer(0, 2, FLOAT, false, 8, 8); }, "needs a bound array buffer");
gl._deleteBuffer(buffer);
assertEq(gl.isBuffer(buffer), 0);

var texture = gl._createTexture();
gl._bindTexture(TEXTURE_2D, texture);
gl._texImage2D(TEXTURE_2D, 0, RGBA, 2, 2, 0, RGBA, UNSIGNED_BYTE, new Uint8Array(16));
gl.texParameteri(TEXTURE_2D, 0x2801, 0x2600);
assertEq(gl.getTexParameter(TEXTURE_2D, 0x2801), 0x2600);
var fb = gl._createFramebuffer();
gl._bindFramebuffer(FRAMEBUFFER, fb);
gl.framebufferTexture2D(FRAMEBUFFER, COLOR_ATTACHMENT0, TEXTURE_2D, texture, 0);
assertEq(gl.checkFramebufferStatus(FRAMEBUFFER), 0x8CD5, "complete");
gl.viewport(0, 0, 2, 2);
gl.clearColor(1, 0, 0, 1);
gl.clear(0x4000);
var pixels = new Uint8Array(16);
gl.readPixels(0, 0, 2, 2, RGBA, UNSIGNED_BYTE, pixels);
assertEq(Array.prototype.slice.call(pixels, 0, 4), [255, 0, 0, 255]);
assertEq(gl.getError(), 0);

// ---- short arrays are refused; nothing is written past a view ----
var store = new Uint8Array(64).fill(0xAB);
var view = store.subarray(0, 15);
assertThrows(function () { gl.readPixels(0, 0, 2, 2, RGBA, UNSIGNED_BYTE, view); }, "Error processing arguments");
assertEq(Array.prototype.every.call(store, function (b) { return b === 0xAB; }), true, "nothing written");
gl.readPixels(0, 0, 2, 2, RGBA, UNSIGNED_BYTE, store.subarray(0, 16));
assertEq(Array.prototype.slice.call(store, 0, 4), [255, 0, 0, 255]);
assertEq(Array.prototype.every.call(store.subarray(16), function (b) { return b === 0xAB; }), true,
         "the guard region past the view is untouched");
gl.pixelStorei(0x0D05, 8);  // PACK_ALIGNMENT: rows of 3 RGB bytes take 8
assertThrows(function () { gl.readPixels(0, 0, 1, 2, 0x1907, UNSIGNED_BYTE, new Uint8Array(10)); },
             "Error processing arguments");
gl.readPixels(0, 0, 1, 2, 0x1907, UNSIGNED_BYTE, new Uint8Array(11));
gl.pixelStorei(0x0D05, 4);
gl._bindFramebuffer(FRAMEBUFFER, 0);
// Conversions per kind fail with their messages.
eachCase([
    [function () { gl.clear(NaN); }, "Error processing arguments"],
    [function () { gl.uniform1i(0, "two"); }, "Error processing arguments"],
    [function () { gl.lineWidth("wide"); }, "Error processing arguments"],
    [function () { gl.bufferData(ARRAY_BUFFER, 16, STATIC_DRAW); }, "Not an ArrayBufferView object"],
    [function () { gl.uniform2fv(0, 1, new Float64Array(2)); }, "TypedArray type different than expected type"],
    [function () { gl.finish(1); }, "Invalid number of arguments"],
    [function () { gl.bufferData(ARRAY_BUFFER, new Uint8Array(4), STATIC_DRAW, 0); }, "Invalid number of arguments"],
], function (row) { assertThrows(row[0], row[1]); });
eachCase([
    ["uniform4fv", function () { gl.uniform4fv(at("u_a_uniform_name_longer_than_every_attribute_name"), 2, new Float32Array(7)); }],
    ["uniform1iv", function () { gl.uniform1iv(at("u_int"), 2, new Int32Array(1)); }],
    ["uniformMatrix4fv", function () { gl.uniformMatrix4fv(0, false, new Float32Array(15)); }],
    ["uniformMatrix2fv", function () { gl.uniformMatrix2fv(0, false, new Float32Array(3)); }],
    ["vertexAttrib3fv", function () { gl.vertexAttrib3fv(0, new Float32Array(2)); }],
    ["compressedTexImage2D", function () { gl.compressedTexImage2D(TEXTURE_2D, 0, 0x83F1, 4, 4, 0, 8, new Uint8Array(7)); }],
    ["texImage2D", function () { gl._texImage2D(TEXTURE_2D, 0, RGBA, 2, 2, 0, RGBA, UNSIGNED_BYTE, new Uint8Array(15)); }],
    ["texImage2D float", function () { gl._texImage2D(TEXTURE_2D, 0, RGBA, 1, 1, 0, RGBA, FLOAT, new Float32Array(3)); }],
    ["texImage2D unknown type", function () { gl._texImage2D(TEXTURE_2D, 0, RGBA, 1, 1, 0, RGBA, 0x1234, new Uint8Array(64)); }],
    ["texSubImage2D", function () { gl._texSubImage2D(TEXTURE_2D, 0, 0, 0, 2, 1, RGBA, UNSIGNED_BYTE, new Uint8Array(7)); }],
    ["drawElements", function () { gl.drawElements(4, 6, UNSIGNED_SHORT, new Uint16Array(5)); }],
    ["drawElements type", function () { gl.drawElements(4, 3, FLOAT, new Uint16Array(8)); }],
], function (row) {
    drain();
    assertThrows(row[1], "Error processing arguments", row[0]);
    assertEq(gl.getError(), 0, row[0] + ": GL was not called");
});
// Arrays that cover what GL reads pass.
gl.uniform1iv(at("u_int"), 1, new Int32Array([7]));
assertEq(Array.prototype.slice.call(gl._getUniform(p, at("u_int"))), [7]);
gl._texSubImage2D(TEXTURE_2D, 0, 0, 0, 2, 1, RGBA, UNSIGNED_BYTE, new Uint8Array(8));
assertEq(gl.getError(), 0);
var indices = gl._createBuffer();
gl._bindBuffer(ELEMENT_ARRAY_BUFFER, indices);
assertThrows(function () { gl.drawElements(4, 3, UNSIGNED_SHORT, new Uint16Array(3)); }, "element array buffer is bound");
gl._bindBuffer(ELEMENT_ARRAY_BUFFER, 0);
gl._deleteBuffer(indices);
gl._deleteFramebuffer(fb);
gl._deleteTexture(texture);
gl._useProgram(0);
gl._deleteProgram(p);
gl._deleteShader(vs);
gl._deleteShader(fs);

// ---- the extension list ----
var ext = gl.getSupportedExtensions();
assert(ext.length > 0, "extensions are listed");
assertEq(ext.every(function (e) { return typeof e === "string" && e.length > 0 && e.indexOf(" ") < 0; }), true);
drain();
})();
