// The gl object without a GL context: its 127 functions in order with their declared counts and
// flags, the accepted counts and conversion failures (checked before GL is needed), and clear
// failures where GL would be called.
// Own scope: the script tests share one global when run together.
(function () {
var ORDER = ("getSupportedExtensions 0, activeTexture 1, _attachShader 2, _bindAttribLocation 3, _bindBuffer 2, " +
    "_bindFramebuffer 2, _bindRenderbuffer 2, _bindTexture 2, blendColor 4, blendEquation 1, blendEquationSeparate 2, " +
    "blendFunc 2, blendFuncSeparate 4, bufferData 4, bufferSubData 4, checkFramebufferStatus 1, clear 1, clearColor 4, " +
    "clearDepthf 1, clearStencil 1, colorMask 4, _compileShader 1, compressedTexImage2D 8, compressedTexSubImage2D 9, " +
    "copyTexImage2D 8, copyTexSubImage2D 8, _createProgram 0, _createShader 1, cullFace 1, _deleteBuffer 2, " +
    "_deleteFramebuffer 2, _deleteProgram 1, _deleteRenderbuffer 2, _deleteShader 1, _deleteTexture 2, depthFunc 1, " +
    "depthMask 1, depthRangef 2, detachShader 2, disable 1, disableVertexAttribArray 1, drawArrays 3, drawElements 4, " +
    "enable 1, enableVertexAttribArray 1, finish 0, flush 0, framebufferRenderbuffer 4, framebufferTexture2D 5, " +
    "frontFace 1, _createBuffer 2, _createFramebuffer 2, _createRenderbuffer 2, _createTexture 2, generateMipmap 1, " +
    "_getActiveAttrib 7, _getActiveUniform 7, _getAttachedShaders 4, _getAttribLocation 2, getError 0, " +
    "_getProgramInfoLog 4, _getProgramParameter 3, _getShaderInfoLog 4, _getShaderSource 4, _getShaderParameter 3, " +
    "getTexParameter 3, _getUniformLocation 2, _getUniform 3, hint 2, isBuffer 1, isEnabled 1, isFramebuffer 1, " +
    "isProgram 1, isRenderbuffer 1, isShader 1, isTexture 1, lineWidth 1, _linkProgram 1, pixelStorei 2, " +
    "polygonOffset 2, readPixels 7, releaseShaderCompiler 0, renderbufferStorage 4, sampleCoverage 2, scissor 4, " +
    "_shaderSource 4, stencilFunc 3, stencilFuncSeparate 4, stencilMask 1, stencilMaskSeparate 2, stencilOp 3, " +
    "stencilOpSeparate 4, _texImage2D 9, texParameterf 3, texParameteri 3, _texSubImage2D 9, uniform1f 2, " +
    "uniform1fv 3, uniform1i 2, uniform1iv 3, uniform2f 3, uniform2fv 3, uniform2i 3, uniform2iv 3, uniform3f 4, " +
    "uniform3fv 3, uniform3i 4, uniform3iv 3, uniform4f 5, uniform4fv 3, uniform4i 5, uniform4iv 3, " +
    "uniformMatrix2fv 4, uniformMatrix3fv 4, uniformMatrix4fv 4, _useProgram 1, _validateProgram 1, vertexAttrib1f 2, " +
    "vertexAttrib1fv 2, vertexAttrib2f 3, vertexAttrib2fv 2, vertexAttrib3f 4, vertexAttrib3fv 2, vertexAttrib4f 5, " +
    "vertexAttrib4fv 2, vertexAttribPointer 6, viewport 4").split(", ").map(function (s) { return s.split(" "); });

assertEq(typeof gl, "object");
assertEq(Object.getPrototypeOf(gl), Object.prototype, "a plain object");
var keys = Object.getOwnPropertyNames(gl);
assertEq(keys.length, 127);
assertEq(keys, ORDER.map(function (r) { return r[0]; }), "the fixed order");
assertEq(keys.filter(function (k) { return k[0] == "_"; }).length, 36);
eachCase(ORDER, function (row) {
    var d = Object.getOwnPropertyDescriptor(gl, row[0]);
    assertEq([typeof d.value, d.value.length, d.enumerable, d.writable, d.configurable],
             ["function", Number(row[1]), true, false, false]);
});
var clear = gl.clear;
gl.clear = 5;
assertEq(gl.clear, clear, "assignment has no effect");
assertEq(delete gl.clear, false, "nor deletion");

// Declared and accepted counts differ; a count other than the accepted one fails.
eachCase([
    [function () { gl._createBuffer(1); }, "Invalid number of arguments"],
    [function () { gl._deleteBuffer(1, 2); }, "Invalid number of arguments"],
    [function () { gl._getActiveAttrib(1, 2, 3); }, "Invalid number of arguments"],
    [function () { gl.finish(1); }, "Invalid number of arguments"],
    [function () { gl.bufferData(0x8892, new Uint8Array(4), 0x88E4, 0); }, "Invalid number of arguments"],
    [function () { gl.uniformMatrix4fv(0, false, new Float32Array(16), 1); }, "Invalid number of arguments"],
    [function () { gl.getTexParameter(1); }, "JSB_glGetTexParameterfv: Invalid number of arguments"],
    [function () { gl._getUniform(1); }, "JSB_glGetUniformfv: Invalid number of arguments"],
    // Conversions of the hand-written natives fail before GL is needed.
    [function () { gl._deleteBuffer(NaN); }, "Error processing arguments"],
    [function () { gl.getTexParameter(NaN, 1); }, "JSB_glGetTexParameterfv: Error processing arguments"],
    [function () { gl._getUniform(1, NaN); }, "JSB_glGetUniformfv: Error processing arguments"],
    [function () { gl.uniform2fv(0, 1, new Float64Array(2)); }, "TypedArray type different than expected type"],
    [function () { gl.uniform1iv(0, 1, new Uint32Array(1)); }, "TypedArray type different than expected type"],
    [function () { gl._texImage2D(0x0DE1, 0, 0x1908, 1, 1, 0, 0x1908, 0x1401, null); }, "Error converting value to object"],
    // Arrays shorter than GL reads are refused before GL is asked.
    [function () { gl.uniform3fv(0, 2, new Float32Array(5)); }, "Error processing arguments"],
    [function () { gl.uniform2iv(0, -1, new Int32Array(2)); }, "Error processing arguments"],
    [function () { gl.uniformMatrix3fv(0, false, new Float32Array(8)); }, "Error processing arguments"],
    [function () { gl.vertexAttrib4fv(0, new Float32Array(3)); }, "Error processing arguments"],
    [function () { gl.compressedTexImage2D(0x0DE1, 0, 0x83F1, 4, 4, 0, 9, new Uint8Array(8)); }, "Error processing arguments"],
    [function () { gl.compressedTexSubImage2D(0x0DE1, 0, 0, 0, 4, 4, 0x83F1, -1, new Uint8Array(8)); }, "Error processing arguments"],
    // Without a context: a clear failure, no GL call.
    [function () { gl._createBuffer(); }, "glGenBuffers: no GL context is current"],
    [function () { gl._getProgramParameter(1, 0x8B82); }, "glGetProgramiv: no GL context is current"],
    [function () { gl.uniform4fv(0, 1, new Float32Array(4)); }, "no GL context is current"],
    [function () { gl.readPixels(0, 0, 1, 1, 0x1908, 0x1401, new Uint8Array(4)); }, "no GL context is current"],
    // The generated functions too, whatever their arguments.
    [function () { gl.clearColor(0.2, 0.4, 0.6, 1); }, "gl: no GL context is current"],
    [function () { gl.clear(NaN); }, "gl: no GL context is current"],
    [function () { gl.uniform1i(0, "two"); }, "gl: no GL context is current"],
    [function () { gl.bufferData(0x8892, 16, 0x88E4); }, "gl: no GL context is current"],
    [function () { gl.colorMask(1, 1, 1, 1); }, "gl: no GL context is current"],
    [function () { gl.getError(); }, "glGetError: no GL context is current"],
    [function () { gl._createProgram(); }, "glCreateProgram: no GL context is current"],
    [function () { gl.finish(); }, "glFinish: no GL context is current"],
], function (row) { assertThrows(row[0], row[1]); });
assertEq(gl.getSupportedExtensions(), [], "no extension string: an empty list");

// _getUniformLocation writes each queried name and a blank to standard output.
var out = __test.captureStdout(function () {
    assertThrows(function () { gl._getUniformLocation(NaN, "u_colour"); }, "Error processing arguments");
});
assertEq(out, "u_colour ");
})();
