// Constructing a physics object with new fails without a message: the running script ends.
new jsb.Physics3DObject();
throw new Error("not reached");
