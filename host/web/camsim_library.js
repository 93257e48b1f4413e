// The program's imports from the page. Module.camsimPage is the page's host object (page.js):
// show(rgba, firstRow, rowCount, firstColumn, columnCount), waitFrame(wakeUp, idle), nextKey(runningFrame), timeOfDay(), addressSettings(),
// settingsRefused(line), started(state, display), labValues(frame, buffer, values, count), ended(status),
// translate(english).
mergeInto(LibraryManager.library, {
  // The page's RGBA pixels stay in the program's memory; the page copies the changed rectangle.
  camsim_show: function (rgba, firstRow, rowCount, firstColumn, columnCount) {
    Module.camsimPage.show(HEAPU8.buffer, rgba, firstRow, rowCount, firstColumn, columnCount);
  },

  camsim_wait_frame: function (idle) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.camsimPage.waitFrame(wakeUp, idle !== 0);
    });
  },

  camsim_next_key: function (runningFrame) {
    return Module.camsimPage.nextKey(runningFrame);
  },

  // Local time of day in hundredths of a second since midnight.
  camsim_time_of_day: function () {
    return Module.camsimPage.timeOfDay();
  },

  camsim_address_settings: function (out, capacity) {
    var text = Module.camsimPage.addressSettings();
    var length = lengthBytesUTF8(text);
    if (length < capacity) stringToUTF8(text, out, capacity);
    return length;
  },

  camsim_settings_refused: function (line) {
    Module.camsimPage.settingsRefused(UTF8ToString(line));
  },

  // The page's text of a message, kept in the program's memory for the rest of the run; 0 where
  // the English stands.
  camsim_translate__deps: ['$stringToNewUTF8'],
  camsim_translate: function (english) {
    var translated = Module.camsimPage.translate(UTF8ToString(english));
    if (translated == null) return 0;
    var kept = Module.camsimTranslations || (Module.camsimTranslations = {});
    if (!(translated in kept)) kept[translated] = stringToNewUTF8(translated);
    return kept[translated];
  },

  camsim_started: function (state, display) {
    Module.camsimPage.started(state, display);
  },

  // The values stay in the program's memory; the page copies them for the exact-motion worker.
  camsim_lab_values: function (frame, values, count) {
    Module.camsimPage.labValues(frame, HEAPU8.buffer, values, count);
  },

  // The program has ended: the page is told, and the program's stack is put to sleep for good.
  camsim_end: function (status) {
    return Asyncify.handleSleep(function () {
      Module.camsimPage.ended(status);
    });
  },
});
