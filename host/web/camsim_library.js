// The program's imports from the page. Module.camsimPage is the page's host object (page.js):
// show(rgba), waitFrame(wakeUp), nextKey(), ended(status).
mergeInto(LibraryManager.library, {
  camsim_show: function (rgba) {
    Module.camsimPage.show(HEAPU8.subarray(rgba, rgba + 640 * 350 * 4));
  },

  camsim_wait_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.camsimPage.waitFrame(wakeUp);
    });
  },

  camsim_next_key: function () {
    return Module.camsimPage.nextKey();
  },

  // Local time of day in hundredths of a second since midnight.
  camsim_time_of_day: function () {
    var now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
      Math.floor(now.getMilliseconds() / 10);
  },

  // The program has ended: the page is told, and the program's stack is put to sleep for good.
  camsim_end: function (status) {
    return Asyncify.handleSleep(function () {
      Module.camsimPage.ended(status);
    });
  },
});
