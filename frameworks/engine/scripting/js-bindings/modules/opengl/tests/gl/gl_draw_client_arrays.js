// A draw with an enabled attribute array that has no buffer behind it is refused (GL would read
// from the address its offset names); with a buffer bound to every enabled array it draws.
(function () {
var ARRAY_BUFFER = 0x8892, STATIC_DRAW = 0x88E4, FLOAT = 0x1406, POINTS = 0, UNSIGNED_SHORT = 0x1403;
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
gl.disableVertexAttribArray(1);
gl._bindBuffer(ARRAY_BUFFER, 0);
gl._deleteBuffer(buffer);
drain();
})();
