# cc.BuilderAnimationManager: the sequences, outlets and callbacks of a loaded node graph.
class CCBAnimationManager
    engine builder::CCBAnimationManager
    script BuilderAnimationManager
    classname CCBAnimationManager
    constructor new
    fn actionForCallbackChannel : Sequence* actionForCallbackChannel(CCBSequenceProperty*)
    fn actionForSoundChannel : Sequence* actionForSoundChannel(CCBSequenceProperty*)
    fn addDocumentCallbackControlEvents : void addDocumentCallbackControlEvents(ControlEventType)
    fn addDocumentCallbackName : void addDocumentCallbackName(std::string)
    fn addDocumentCallbackNode : void addDocumentCallbackNode(Node*)
    fn addDocumentOutletName : void addDocumentOutletName(std::string)
    fn addDocumentOutletNode : void addDocumentOutletNode(Node*)
    fn debug : void debug()
    fn getAutoPlaySequenceId : int getAutoPlaySequenceId() const
    fn getContainerSize : Size getContainerSize(Node*)
    fn getDocumentCallbackControlEvents : ValueVector& getDocumentCallbackControlEvents()
    fn getDocumentCallbackNames : ValueVector& getDocumentCallbackNames()
    fn getDocumentCallbackNodes : const Vector<Node*>& getDocumentCallbackNodes() const
    fn getDocumentControllerName : const std::string& getDocumentControllerName() const
    fn getDocumentOutletNames : ValueVector& getDocumentOutletNames()
    fn getDocumentOutletNodes : const Vector<Node*>& getDocumentOutletNodes() const
    fn getKeyframeCallbacks : ValueVector& getKeyframeCallbacks()
    fn getLastCompletedSequenceName : const std::string& getLastCompletedSequenceName() const
    fn getRootContainerSize : const Size& getRootContainerSize() const
    fn getRootNode : Node* getRootNode() const
    fn getRunningSequenceName : const char* getRunningSequenceName() const
    fn getSequenceDuration : float getSequenceDuration(const char*)
    fn getSequenceId : int getSequenceId(const char*)
    fn init : bool init()
    fn moveAnimationsFromNode : void moveAnimationsFromNode(Node*, Node*)
    fn runAnimationsForSequenceIdTweenDuration : void runAnimationsForSequenceIdTweenDuration(int, float)
    fn runAnimationsForSequenceNamed : void runAnimationsForSequenceNamed(const char*)
    fn runAnimationsForSequenceNamedTweenDuration : void runAnimationsForSequenceNamedTweenDuration(const char*, float)
    fn setAutoPlaySequenceId : void setAutoPlaySequenceId(int)
    fn setBaseValue : void setBaseValue(const Value&, Node*, const std::string&)
    fn setCallFunc : void setCallFunc(CallFunc*, const std::string&)
    fn setDelegate : void setDelegate(CCBAnimationManagerDelegate*)
    fn setDocumentControllerName : void setDocumentControllerName(const std::string&)
    fn setObject : void setObject(Ref*, Node*, const std::string&)
    fn setRootContainerSize : void setRootContainerSize(const Size&)
    fn setRootNode : void setRootNode(Node*)
    fn setSequences : void setSequences(const Vector<CCBSequence*>&)

# cc._Reader: the reader itself. Its constructor takes none, one (null for the library form, a
# reader for the copy form) or two to four objects (library, assigner, resolver, listener).
class CCBReader
    engine builder::CCBReader
    script _Reader
    classname CCBReader
    constructor overloaded : CCBReader() | CCBReader(NodeLoaderLibrary*) | CCBReader(CCBReader*) | CCBReader(NodeLoaderLibrary*, CCBMemberVariableAssigner*) | CCBReader(NodeLoaderLibrary*, CCBMemberVariableAssigner*, CCBSelectorResolver*) | CCBReader(NodeLoaderLibrary*, CCBMemberVariableAssigner*, CCBSelectorResolver*, NodeLoaderListener*)
    fn addDocumentCallbackControlEvents : void addDocumentCallbackControlEvents(ControlEventType)
    fn addOwnerCallbackControlEvents : void addOwnerCallbackControlEvents(ControlEventType)
    fn addOwnerOutletName : void addOwnerOutletName(std::string)
    fn addOwnerOutletNode : void addOwnerOutletNode(Node*)
    fn getAnimationManager : CCBAnimationManager* getAnimationManager() const
    fn getAnimationManagersForNodes : Vector<CCBAnimationManager*> getAnimationManagersForNodes() const
    fn getCCBRootPath : const std::string& getCCBRootPath() const
    fn getNodesWithAnimationManagers : Vector<Node*> getNodesWithAnimationManagers() const
    fn getOwnerCallbackNodes : Vector<Node*>& getOwnerCallbackNodes()
    fn getOwnerOutletNodes : Vector<Node*>& getOwnerOutletNodes()
    fn getOwnerCallbackControlEvents : ValueVector& getOwnerCallbackControlEvents()
    fn getOwnerCallbackNames : ValueVector getOwnerCallbackNames() const
    fn getOwnerOutletNames : ValueVector getOwnerOutletNames() const
    fn readCallbackKeyframesForSeq : bool readCallbackKeyframesForSeq(CCBSequence*)
    fn readSoundKeyframesForSeq : bool readSoundKeyframesForSeq(CCBSequence*)
    fn readUTF8 : std::string readUTF8()
    fn setAnimationManager : void setAnimationManager(CCBAnimationManager*)
    fn setCCBRootPath : void setCCBRootPath(const char*)
    static setResolutionScale : void setResolutionScale(float)
