/**
 * @fileoverview Names the closure compiler must keep in parkline.js (web/Web.cmake links with
 * --closure 1, which renames every property it sees): what the engine's and the game's page
 * glue (EM_JS) put on window.parkline for web/index.html and the browser tests, the settings
 * web/index.html hands the engine on Module, and the fields of the JSON the game passes the
 * page.
 * @externs
 */

/** @const */
var ParklineKeptNames = {};

// window.parkline: engine/platform/web/WebLoop.cpp, WebTextInput.cpp, WebAudioOutput.cpp
// and app/WebMain.cpp set them; the page and web/test/*.js read them.
ParklineKeptNames.parkline;
ParklineKeptNames.frames;
ParklineKeptNames.firstFrameAt;
ParklineKeptNames.paused;
ParklineKeptNames.stopped;
ParklineKeptNames.frameWork;
ParklineKeptNames.renderScale;
ParklineKeptNames.toClient;
ParklineKeptNames.textFields;
ParklineKeptNames.textEdit;
ParklineKeptNames.textInputFocus;
ParklineKeptNames.textInputBlur;
ParklineKeptNames.readyAt;
ParklineKeptNames.sdkReadyAt;
ParklineKeptNames.history;
ParklineKeptNames.state;
ParklineKeptNames.panels;
ParklineKeptNames.carPoint;
ParklineKeptNames.cellPoint;
ParklineKeptNames.uiPoint;
ParklineKeptNames.audioContext;
ParklineKeptNames.build;

// Module: what web/index.html passes the engine.
ParklineKeptNames.maxPixelRatio;
ParklineKeptNames.softwareGl;
ParklineKeptNames.onFirstFrame;
ParklineKeptNames.onStop;

// Points and rectangles: client points the tests tap at, and the text fields' JSON
// (x, y, w, h, label) from WebTextInput.cpp.
ParklineKeptNames.x;
ParklineKeptNames.y;
ParklineKeptNames.w;
ParklineKeptNames.h;
ParklineKeptNames.label;
