// setHandle to a native that goes with the one the object owned (a space's static body): the call
// fails with an error instead of binding the object to a freed native.
(function () {
    var space = new cp.Space();
    var staticId = space.getStaticBody().getHandle();
    assertThrows(function () { space.setHandle(staticId); }, "Invalid parsing arguments");
    assertThrows(function () { cp.bodyGetMass(staticId); }, "Error processing arguments");
    // Swapping to an unrelated native still works.
    var owner = new cp.Space();
    var body = new cp.Body(2, 1);
    owner.setHandle(body.getHandle());
    __test.gc();
    assertEq(body.getMass(), 2);
})();
