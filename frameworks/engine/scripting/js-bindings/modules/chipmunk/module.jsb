# The Chipmunk physics module: a new `cp` namespace each start, its C-style classes over Chipmunk
# handles and its flat functions, generated from these declarations. Hand-written natives (named
# by `external`), the kinds below and the checks and wrappers the declarations name live in
# js_bindings_chipmunk_*.cpp. Handles cross as small positive ids, looked up before every use.
module chipmunk
    namespace cp
    replace_namespace
    prefix JSB_
    source js_bindings_chipmunk_auto
    register_all js_bindings_chipmunk_auto_register
    include js_bindings_chipmunk_manual.h
    units 6
    function_order native
    function_attrs 7

# Handles by id: a live native of the kind (`...ornull` also takes 0 as no native).
kind body cpBody*
kind bodyornull cpBody*
kind shape cpShape*
kind shapeornull cpShape*
kind circle cpShape*
kind segment cpShape*
kind poly cpShape*
kind constraint cpConstraint*
kind dampedrotaryspring cpConstraint*
kind dampedspring cpConstraint*
kind gearjoint cpConstraint*
kind groovejoint cpConstraint*
kind pinjoint cpConstraint*
kind pivotjoint cpConstraint*
kind ratchetjoint cpConstraint*
kind rotarylimitjoint cpConstraint*
kind simplemotor cpConstraint*
kind slidejoint cpConstraint*
kind space cpSpace*
kind arbiter cpArbiter*
# Handles by script object (the class form), and results that give a native's new id.
kind obody cpBody*
kind oshape cpShape*
kind oconstraint cpConstraint*
kind ospace cpSpace*
kind newbody cpBody*
kind newshape cpShape*
kind newconstraint cpConstraint*
kind newspace cpSpace*
# Values: numbers are narrowed to single precision at the boundary, both ways.
kind vect cpVect
kind fvect cpVect
kind bb cpBB
kind fbb cpBB
kind transform cpTransform
kind ftransform cpTransform
kind filter cpShapeFilter
kind single cpFloat
kind finite float static_cast<cpFloat>({v})
kind nonneg float static_cast<cpFloat>({v})
kind limit float static_cast<cpFloat>({v})
kind nonzero float static_cast<cpFloat>({v})
kind ctype cpCollisionType
kind bodytype int32_t static_cast<cpBodyType>({v})
kind iterations int32_t
