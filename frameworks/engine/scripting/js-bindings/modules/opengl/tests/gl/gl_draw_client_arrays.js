// A draw with an enabled attribute array that has no buffer behind it is refused (GL would read
// from the address its offset names), and so is one reading past the end of an array's buffer;
// with a buffer bound to every enabled array, long enough, it draws.
(function () {
var ARRAY_BUFFER = 0x8892, STATIC_DRAW = 0x88E4, FLOAT = 0x1406, POINTS = 0, UNSIGNED_SHORT = 0x1403;
var UNSIGNED_BYTE = 0x1401;
var MAX_VERTEX_ATTRIBS = 0x8869;
function drain() { while (gl.getError() !== 0) {} }
drain();
var count = __test.glGet(MAX_VERTEX_ATTRIBS, 1, "l")[0];
for (var i = 0; i < count; ++i) gl.disableVertexAttribArray(i);
gl._bindBuffer(ARRAY_BUFFER, 0);

gl.enableVertexAttribArray(1);
assertThrows(function () { gl.drawArrays(POINTS, 0, 137856); }, "has no buffer bound");
assertThrows(function () { gl.drawElements(POINTS, 2, UNSIGNED_SHORT, new Uint16Array([0, 1])); }, "has no buffer bound");

var buffer = gl._createBuffer();
gl._bindBuffer(ARRAY_BUFFER, buffer);
gl.bufferData(ARRAY_BUFFER, new Float32Array([0, 0, 1, 1]), STATIC_DRAW);
gl.vertexAttribPointer(1, 2, FLOAT, false, 8, 0);
gl.drawArrays(POINTS, 0, 2);
gl.drawElements(POINTS, 2, UNSIGNED_SHORT, new Uint16Array([0, 1]));

// Every vertex a draw reads must lie inside the buffer of each array the program reads: two vec2
// vertices here, at location 1 (a mat2 at 2 and 3 takes two locations).
var vs = gl._createShader(0x8B31), fs = gl._createShader(0x8B30);
gl._shaderSource(vs, "attribute vec2 a_position; attribute mat2 a_turn;\n" +
    "void main() { gl_Position = vec4(a_turn * a_position, 0.0, 1.0); gl_PointSize = 1.0; }");
gl._compileShader(vs);
gl._shaderSource(fs, "void main() { gl_FragColor = vec4(1.0); }");
gl._compileShader(fs);
var program = gl._createProgram();
gl._attachShader(program, vs);
gl._attachShader(program, fs);
gl._bindAttribLocation(program, 1, "a_position");
gl._bindAttribLocation(program, 2, "a_turn");
gl._linkProgram(program);
assertEq(gl._getProgramParameter(program, 0x8B82), 1, gl._getProgramInfoLog(program));
gl._useProgram(program);
var past = "reads past the end";
assertThrows(function () { gl.drawArrays(POINTS, 0, 3); }, past);
assertThrows(function () { gl.drawArrays(POINTS, 1, 2); }, past);
assertThrows(function () { gl.drawArrays(POINTS, 0, 0x7fffffff); }, past);
gl.drawArrays(POINTS, 1, 1);
gl.drawArrays(POINTS, 5, 0);  // empty: reads nothing
assertThrows(function () { gl.drawElements(POINTS, 2, UNSIGNED_SHORT, new Uint16Array([0, 2])); }, past);
assertThrows(function () { gl.drawElements(POINTS, 1, UNSIGNED_BYTE, new Uint8Array([200])); }, past);
gl.drawElements(POINTS, 1, UNSIGNED_BYTE, new Uint8Array([1]));
// Only the indices drawn count, even from a longer view; a view at an odd offset is read as it is.
gl.drawElements(POINTS, 1, UNSIGNED_SHORT, new Uint16Array([1, 9]));
var odd = new Uint8Array(new ArrayBuffer(8), 1, 6);
odd.set([1, 0, 0, 0, 7, 0]);
gl.drawElements(POINTS, 2, UNSIGNED_SHORT, odd);
assertThrows(function () { gl.drawElements(POINTS, 3, UNSIGNED_SHORT, odd); }, past);
// An offset and a stride move the end: from byte 8 only one vertex is left; with a 12-byte
// stride the second vertex would end at byte 20.
gl.vertexAttribPointer(1, 2, FLOAT, false, 8, 8);
gl.drawArrays(POINTS, 0, 1);
assertThrows(function () { gl.drawArrays(POINTS, 0, 2); }, past);
gl.vertexAttribPointer(1, 2, FLOAT, false, 12, 0);
assertThrows(function () { gl.drawArrays(POINTS, 0, 2); }, past);
// Bytes are counted by type: four unsigned bytes a vertex fit four vertices.
gl.vertexAttribPointer(1, 4, UNSIGNED_BYTE, true, 0, 0);
gl.drawArrays(POINTS, 0, 4);
assertThrows(function () { gl.drawArrays(POINTS, 0, 5); }, past);
// An enabled array the program does not read is not GL's to read: its short buffer stops nothing.
var shortBuffer = gl._createBuffer();
gl._bindBuffer(ARRAY_BUFFER, shortBuffer);
gl.bufferData(ARRAY_BUFFER, new Float32Array([0]), STATIC_DRAW);
gl.enableVertexAttribArray(5);
gl.vertexAttribPointer(5, 4, FLOAT, false, 0, 0);
gl.drawArrays(POINTS, 0, 4);
// The second column of the matrix, at location 3, is read like any other.
gl.enableVertexAttribArray(3);
gl.vertexAttribPointer(3, 2, FLOAT, false, 0, 0);
assertThrows(function () { gl.drawArrays(POINTS, 0, 1); }, past);
gl.disableVertexAttribArray(3);
gl.disableVertexAttribArray(5);
gl._deleteBuffer(shortBuffer);
// The script's own array buffer binding is left as it was.
var other = gl._createBuffer();
gl._bindBuffer(ARRAY_BUFFER, other);
gl.drawArrays(POINTS, 0, 4);
assertEq(__test.glGet(0x8894 /* ARRAY_BUFFER_BINDING */, 1, "l")[0], other, "binding kept");
gl._deleteBuffer(other);
gl._useProgram(0);
gl._deleteProgram(program);
gl._deleteShader(vs);
gl._deleteShader(fs);
gl.disableVertexAttribArray(1);
gl._bindBuffer(ARRAY_BUFFER, 0);
gl._deleteBuffer(buffer);
drain();
})();
