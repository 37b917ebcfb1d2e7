/**
 * @fileoverview Names the closure compiler must keep in gleaner.js: browser interfaces its
 * externs lack, and what the page (web/index.html), the browser test and the web bench reach
 * from outside (the page's hooks, the file system's calls through Module.FS).
 * @externs
 */

/** @type {!Storage} */
var localStorage;

/** The page's hooks, called by the game when they are set. */
Window.prototype.gleanerFirstFrame = function() {};
Window.prototype.gleanerQuit = function() {};
/** The screen lock's state, kept across the game's calls. */
Window.prototype.gleanerScreenLock;

/** The screen wake lock. */
Navigator.prototype.wakeLock;
/** @const */ var GleanerWakeLock = {};
GleanerWakeLock.request = function(type) {};
GleanerWakeLock.release = function() {};

/** The file system's calls the page and the browser test make. */
/** @const */ var GleanerFS = {};
GleanerFS.writeFile = function(path, data, opts) {};
GleanerFS.readFile = function(path, opts) {};
GleanerFS.syncfs = function(populate, callback) {};
/** The options of readFile and writeFile. */
GleanerFS.encoding;
GleanerFS.flags;
