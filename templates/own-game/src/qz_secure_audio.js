// Runs right before main.js, which runs only when this file does without an error. A game that has
// nothing to set up for its sound keeps it as it is.
var qzSecureAudioReady = true;
