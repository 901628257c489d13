// The registration tables of the classes Pass to ToggleVisibility: each prototype's own functions
// in table order with their declared lengths, then the three marks; the static functions of each
// constructor in order. The hand-written module adds its functions after the marks (not checked
// here), and extend is not part of a static table.
(function () {
function table(proto) {
    var keys = Object.keys(proto);
    keys = keys.slice(0, keys.indexOf("__is_ref") + 1);
    return keys.map(function (k) {
        return typeof proto[k] === "function" ? k + "/" + proto[k].length : k;
    });
}
function statics(ctor) {
    return Object.keys(ctor).filter(function (k) { return typeof ctor[k] === "function" && k !== "extend"; })
        .map(function (k) { return k + "/" + ctor[k].length; });
}
var MARKS = ["_className", "__nativeObj", "__is_ref"];

// [methods, statics] by script class.
var TABLES = {
    Pass: [["unbind/0", "bind/1", "clone/0", "getGLProgramState/0", "getVertexAttributeBinding/0", "getHash/0",
            "setVertexAttribBinding/1"], ["create/1", "createWithGLProgramState/2"]],
    Place: [["initWithPosition/1", "ctor/0"], ["create/1"]],
    PointLight: [["getRange/0", "setRange/1"], ["create/3"]],
    ProgressFromTo: [["initWithDuration/3", "ctor/0"], ["create/3"]],
    ProgressTimer: [["initWithSprite/1", "isReverseDirection/0", "setBarChangeRate/1", "getPercentage/0",
                     "setSprite/1", "getType/0", "getSprite/0", "setMidpoint/1", "getBarChangeRate/0",
                     "setReverseDirection/1", "getMidpoint/0", "setPercentage/1", "setType/1", "ctor/0"],
                    ["create/1"]],
    ProgressTo: [["initWithDuration/2", "ctor/0"], ["create/2"]],
    Properties: [["getVariable/1", "getString/0", "getLong/0", "getNamespace/0", "getPath/2", "getMat4/2",
                  "exists/1", "setString/2", "getId/0", "rewind/0", "setVariable/2", "getBool/0", "getColor/2",
                  "getType/0", "getNextNamespace/0", "getInt/0", "getVec3/2", "getVec2/2", "getVec4/2",
                  "getNextProperty/0", "getFloat/0", "getQuaternionFromAxisAngle/2"],
                 ["parseColor/2", "parseVec3/2", "parseAxisAngle/2", "parseVec2/2", "createNonRefCounted/1",
                  "parseVec4/2"]],
    ProtectedNode: [["addProtectedChild/1", "disableCascadeColor/0", "removeProtectedChildByTag/1",
                     "reorderProtectedChild/2", "removeAllProtectedChildrenWithCleanup/1", "disableCascadeOpacity/0",
                     "sortAllProtectedChildren/0", "getProtectedChildByTag/1", "removeProtectedChild/1",
                     "removeAllProtectedChildren/0"], ["create/0"]],
    RemoveSelf: [["init/1"], ["create/0"]],
    RenderState: [["setTexture/1", "getTopmost/1", "getTexture/0", "bind/1", "getName/0", "getStateBlock/0",
                   "setParent/1"], ["initialize/0", "finalize/0"]],
    RenderTexture: [["setVirtualViewport/3", "clearStencil/1", "getClearDepth/0", "getClearStencil/0", "end/0",
                     "setClearStencil/1", "setSprite/1", "getSprite/0", "isAutoDraw/0", "setKeepMatrix/1",
                     "setClearFlags/1", "begin/0", "setAutoDraw/1", "setClearColor/1", "beginWithClear/4",
                     "clearDepth/1", "getClearColor/0", "clear/4", "getClearFlags/0", "newImage/0",
                     "setClearDepth/1", "initWithWidthAndHeight/3", "ctor/0"], ["create/2"]],
    Repeat: [["setInnerAction/1", "initWithAction/2", "getInnerAction/0", "ctor/0"], ["create/2"]],
    RepeatForever: [["setInnerAction/1", "initWithAction/1", "getInnerAction/0", "ctor/0"], ["create/1"]],
    ReuseGrid: [["initWithTimes/1"], ["create/1"]],
    ReverseTime: [["initWithAction/1", "ctor/0"], ["create/1"]],
    Ripple3D: [["setAmplitudeRate/1", "initWithDuration/6", "getAmplitudeRate/0", "setAmplitude/1", "getAmplitude/0",
                "setPosition/1", "getPosition/0"], ["create/6"]],
    RotateBy: [["initWithDuration/2", "ctor/0"], ["create/2"]],
    RotateTo: [["initWithDuration/2", "ctor/0"], ["create/2"]],
    PlistParser: [["init/1"], []],
    ScaleBy: [["ctor/0"], ["create/2"]],
    ScaleTo: [["initWithDuration/2", "ctor/0"], ["create/2"]],
    Scene: [["setCameraOrderDirty/0", "render/2", "stepPhysicsAndNavigation/1", "onProjectionChanged/1",
             "initWithSize/1", "getDefaultCamera/0", "ctor/0"], ["createWithSize/1", "create/0"]],
    Scheduler: [["setTimeScale/1", "unscheduleAllWithMinPriority/1", "update/1", "unscheduleScriptEntry/1",
                 "performFunctionInEngineThread/1", "removeAllFunctionsToBePerformedInEngineThread/0",
                 "unscheduleAll/0", "getTimeScale/0"], []],
    Sequence: [["init/1", "initWithTwoActions/2", "ctor/0"], []],
    Shaky3D: [["initWithDuration/4"], ["create/4"]],
    ShakyTiles3D: [["initWithDuration/4"], ["create/4"]],
    ShatteredTiles3D: [["initWithDuration/4"], ["create/4"]],
    Show: [["ctor/0"], ["create/0"]],
    ShuffleTiles: [["placeTile/2", "shuffle/2", "initWithDuration/3", "getDelta/1"], ["create/3"]],
    AudioEngine: [["preloadMusic/1", "stopMusic/0", "stopAllEffects/0", "getMusicVolume/0", "resumeMusic/0",
                   "setMusicVolume/1", "preloadEffect/1", "isMusicPlaying/0", "getEffectsVolume/0",
                   "willPlayMusic/0", "pauseEffect/1", "playEffect/1", "rewindMusic/0", "playMusic/1",
                   "resumeAllEffects/0", "setEffectsVolume/1", "stopEffect/1", "pauseMusic/0", "pauseAllEffects/0",
                   "unloadEffect/1", "resumeEffect/1"], ["end/0", "getInstance/0"]],
    SkewBy: [["initWithDuration/3", "ctor/0"], ["create/3"]],
    SkewTo: [["initWithDuration/3", "ctor/0"], ["create/3"]],
    Spawn: [["init/1", "initWithTwoActions/2", "ctor/0"], []],
    Speed: [["setInnerAction/1", "_getSpeed/0", "_setSpeed/1", "initWithAction/2", "getInnerAction/0"], ["create/2"]],
    SplitCols: [["initWithDuration/2"], ["create/2"]],
    SplitRows: [["initWithDuration/2"], ["create/2"]],
    SpotLight: [["getRange/0", "setDirection/1", "getCosInnerAngle/0", "getOuterAngle/0", "getInnerAngle/0",
                 "getDirection/0", "getCosOuterAngle/0", "setOuterAngle/1", "setInnerAngle/1",
                 "getDirectionInWorld/0", "setRange/1"], ["create/6"]],
    Sprite: [["setSpriteFrame/1", "setTexture/1", "getTexture/0", "setFlippedY/1", "setFlippedX/1",
              "setRotationSkewX/1", "setRotationSkewY/1", "getResourceType/0", "setDisplayFrameWithAnimationName/2",
              "getBatchNode/0", "getOffsetPosition/0", "getCenterRect/0", "removeAllChildrenWithCleanup/1",
              "setCenterRectNormalized/1", "isStretchEnabled/0", "setTextureRect/1", "initWithSpriteFrameName/1",
              "setStretchEnabled/1", "isFrameDisplayed/1", "getAtlasIndex/0", "setBatchNode/1", "getBlendFunc/0",
              "setCenterRect/1", "setTextureAtlas/1", "getSpriteFrame/0", "getResourceName/0", "isDirty/0",
              "getCenterRectNormalized/0", "setAtlasIndex/1", "initWithTexture/1", "setDirty/1",
              "isTextureRectRotated/0", "getTextureRect/0", "initWithFile/1", "setBlendFunc/1", "getTextureAtlas/0",
              "initWithSpriteFrame/1", "isFlippedX/0", "isFlippedY/0", "setVertexRect/1", "ctor/0"], []],
    SpriteBatchNode: [["appendChild/1", "reorderBatch/1", "getTexture/0", "setTexture/1", "removeChildAtIndex/2",
                       "removeSpriteFromAtlas/1", "addSpriteWithoutQuad/3", "atlasIndexForChild/2",
                       "increaseAtlasCapacity/0", "lowestAtlasIndexInChild/1", "getBlendFunc/0", "initWithTexture/1",
                       "setTextureAtlas/1", "reserveCapacity/1", "insertQuadFromSprite/2", "initWithFile/1",
                       "setBlendFunc/1", "rebuildIndexInOrder/2", "getTextureAtlas/0", "highestAtlasIndexInChild/1",
                       "ctor/0"], ["create/1", "createWithTexture/1"]],
    SpriteFrame: [["setAnchorPoint/1", "setTexture/1", "getTexture/0", "setOffsetInPixels/1",
                   "getOriginalSizeInPixels/0", "setOriginalSize/1", "getCenterRect/0", "setRectInPixels/1",
                   "getRect/0", "setCenterRectInPixels/1", "setOffset/1", "initWithTextureFilename/2", "setRect/1",
                   "initWithTexture/2", "getOriginalSize/0", "clone/0", "getRectInPixels/0", "isRotated/0",
                   "hasCenterRect/0", "setRotated/1", "getOffset/0", "setOriginalSizeInPixels/1", "getAnchorPoint/0",
                   "hasAnchorPoint/0", "getOffsetInPixels/0", "ctor/0"], ["create/2", "createWithTexture/2"]],
    SpriteFrameCache: [["reloadTexture/1", "addSpriteFramesWithFileContent/2", "addSpriteFrame/2",
                        "addSpriteFrames/1", "getSpriteFrame/1", "removeSpriteFramesFromFile/1", "init/0",
                        "removeSpriteFrames/0", "removeUnusedSpriteFrames/0", "removeSpriteFramesFromFileContent/1",
                        "removeSpriteFrameByName/1", "isSpriteFramesWithFileLoaded/1",
                        "removeSpriteFramesFromTexture/1"], ["destroyInstance/0", "getInstance/0"]],
    StopGrid: [[], ["create/0"]],
    TMXLayer: [["getTileGIDAt/1", "getPositionAt/1", "setLayerOrientation/1", "releaseMap/0", "setTiles/1",
                "getLayerSize/0", "setMapTileSize/1", "getLayerOrientation/0", "setProperties/1", "setLayerName/1",
                "removeTileAt/1", "initWithTilesetInfo/3", "setupTiles/0", "setTileGID/2", "getMapTileSize/0",
                "getProperty/1", "setLayerSize/1", "getLayerName/0", "setTileSet/1", "getTileSet/0",
                "getProperties/0", "getTileAt/1", "ctor/0"], ["create/3"]],
    TMXLayerInfo: [["setProperties/1", "getProperties/0"], []],
    TMXMapInfo: [["setCurrentString/1", "getHexSideLength/0", "setTileSize/1", "initWithTMXFile/1",
                  "getOrientation/0", "setObjectGroups/1", "setLayers/1", "parseXMLFile/1", "getParentElement/0",
                  "setTMXFileName/1", "parseXMLString/1", "getLayers/0", "getStaggerAxis/0", "setHexSideLength/1",
                  "getTilesets/0", "getParentGID/0", "setParentElement/1", "initWithXML/2", "setParentGID/1",
                  "getLayerAttribs/0", "getTileSize/0", "getTileProperties/0", "isStoringCharacters/0",
                  "getExternalTilesetFileName/0", "getObjectGroups/0", "getTMXFileName/0", "setStaggerIndex/1",
                  "setProperties/1", "setOrientation/1", "setTileProperties/1", "setMapSize/1", "getCurrentString/0",
                  "setStoringCharacters/1", "setStaggerAxis/1", "getMapSize/0", "setTilesets/1", "getProperties/0",
                  "getStaggerIndex/0", "setLayerAttribs/1", "ctor/0"], ["create/1", "createWithXML/2"]],
    TMXObjectGroup: [["setPositionOffset/1", "getProperty/1", "getPositionOffset/0", "getObject/1", "getObjects/0",
                      "setGroupName/1", "getProperties/0", "getGroupName/0", "setProperties/1", "setObjects/1"], []],
    TMXTiledMap: [["setObjectGroups/1", "getProperty/1", "getLayerNum/0", "setMapSize/1", "getObjectGroup/1",
                   "getObjectGroups/0", "getResourceFile/0", "initWithTMXFile/1", "getTileSize/0", "getMapSize/0",
                   "initWithXML/2", "getProperties/0", "getPropertiesForGID/1", "setTileSize/1", "setProperties/1",
                   "getLayer/1", "getMapOrientation/0", "setMapOrientation/1", "ctor/0"],
                  ["create/1", "createWithXML/2"]],
    TMXTilesetInfo: [["getRectForGID/1"], []],
    TargetedAction: [["getForcedTarget/0", "initWithTarget/2", "setForcedTarget/1", "ctor/0"], ["create/2"]],
    Technique: [["getPassCount/0", "clone/0", "addPass/1", "getPasses/0", "getName/0", "getPassByIndex/1"],
                ["create/1", "createWithGLProgramState/2"]],
    TextFieldTTF: [["getCharCount/0", "setCursorChar/1", "setSecureTextEntry/1", "setCursorEnabled/1",
                    "getColorSpaceHolder/0", "initWithPlaceHolder/3", "appendString/1", "getPasswordTextStyle/0",
                    "setPasswordTextStyle/1", "setColorSpaceHolder/1", "detachWithIME/0", "setPlaceHolder/1",
                    "setCursorFromPoint/2", "isSecureTextEntry/0", "getPlaceHolder/0", "setCursorPosition/1",
                    "attachWithIME/0", "ctor/0"], ["create/3"]],
    Texture2D: [["getShaderProgram/0", "getMaxT/0", "setAlphaTexture/1", "getStringForFormat/0", "initWithImage/1",
                 "setShaderProgram/1", "getMaxS/0", "hasPremultipliedAlpha/0", "getPixelsHigh/0",
                 "initWithMipmaps/5", "getAlphaTextureName/0", "getBitsPerPixelForFormat/0", "getName/0",
                 "initWithString/2", "setMaxT/1", "getPath/0", "drawInRect/1", "getContentSize/0",
                 "setAliasTexParameters/0", "setAntiAliasTexParameters/0", "generateMipmap/0", "getAlphaTexture/0",
                 "getDescription/0", "getPixelFormat/0", "getContentSizeInPixels/0", "releaseTexture/0",
                 "getPixelsWide/0", "drawAtPoint/1", "hasMipmaps/0", "setMaxS/1"],
                ["setDefaultAlphaPixelFormat/1", "getDefaultAlphaPixelFormat/0"]],
    TextureCache: [["reloadTexture/1", "unbindAllImageAsync/0", "removeTextureForKey/1", "removeAllTextures/0",
                    "addImageAsync/2", "getDescription/0", "getCachedTextureInfo/0", "addImage/1",
                    "unbindImageAsync/1", "getTextureForKey/1", "getTextureFilePath/1", "renameTextureWithKey/2",
                    "removeUnusedTextures/0", "removeTexture/1", "waitForQuit/0"],
                   ["setETC1AlphaFileSuffix/1", "getETC1AlphaFileSuffix/0"]],
    TileMapAtlas: [["initWithTileFile/4", "releaseMap/0", "getTGAInfo/0", "getTileAt/1", "setTile/2", "setTGAInfo/1",
                    "ctor/0"], ["create/4"]],
    TiledGrid3D: [["ctor/0"], ["create/1"]],
    TiledGrid3DAction: [[], []],
    TintBy: [["initWithDuration/4", "ctor/0"], ["create/4"]],
    TintTo: [["initWithDuration/4", "ctor/0"], ["create/2"]],
    ToggleVisibility: [[], ["create/0"]],
};
Object.keys(TABLES).forEach(function (name) {
    assertEq(table(cc[name].prototype), TABLES[name][0].concat(MARKS), "cc." + name + ".prototype");
    assertEq(statics(cc[name]), TABLES[name][1], "cc." + name + " statics");
});
assertEq(Object.keys(TABLES).length, 37 + 22, "every class of the two tables");

// What the subclasses reach through their parents, not from their own tables.
assertEq(typeof cc.TMXLayer.prototype.appendChild, "function", "a tile layer is a sprite batch node");
assert(!Object.prototype.hasOwnProperty.call(cc.TMXLayer.prototype, "appendChild"));
assertEq(cc.Technique.prototype.getTopmost, cc.RenderState.prototype.getTopmost);
assertEq(cc.ScaleBy.prototype.initWithDuration, cc.ScaleTo.prototype.initWithDuration);
// A class whose table holds only its end marker has its three marks and nothing else of its own.
["StopGrid", "ToggleVisibility", "TiledGrid3DAction"].forEach(function (name) {
    assertEq(Object.keys(cc[name].prototype).slice(0, 3), MARKS, name);
});
})();
