// Mizzara's page glue, run before the game starts.
//  - The page's address gives the game its command line: ?scene=EP1Level1&size=540x960 becomes
//    --scene EP1Level1 --size 540x960 (a key without a value is a bare flag, e.g. ?headless).
//    Without a size, the game opens at the size of the browser window.
//  - Saves: the game's data folder (SDL's preference folder, under /libsdl) is kept in the
//    browser's IndexedDB. It is read once before the game starts; every file the game moves into
//    place there (the save record and the settings are written aside and renamed over the old)
//    is written back to IndexedDB at the end of that frame, and once more when the tab is hidden.
//    ?nosync leaves IndexedDB alone (for test runs on virtual time, where it never answers).
//  - The tab hidden (another app in front on a phone) reaches the game as going to the background
//    and back (it pauses); the browser's back button or gesture is the game's back key: the page
//    keeps one history entry of its own to catch it. When the game quits, the page says so,
//    offers to play again and goes back to the page before it.
//  - Sound: a browser keeps a page's audio suspended until the player touches, clicks or types.
//    SDL's own resume listens for the first press only, which a phone's browser does not count
//    as a gesture that may start sound (a finger's lift does): the page asks again on every
//    finger lift, click and key until the sound runs, and says so in the console.
//  - ?script=URL fetches an automation script from the server into /scripts/ before the game
//    starts and runs it (--script); with ?headless it runs at once, off screen. Its screenshots,
//    dumps and trace land in the page's memory file system (read them with FS.readFile).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var query = new URLSearchParams(window.location.search);
  var args = [];
  var useStore = true;
  query.forEach(function (value, key) {
    if (key === 'nosync') { useStore = false; return; }
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  if (!query.has('size') && !query.has('headless')) {
    var w = Math.max(1, Math.round(window.innerWidth)), h = Math.max(1, Math.round(window.innerHeight));
    args.push('--size', w + 'x' + h);
  }
  Module.arguments = args;
  var scriptUrl = query.get('script');

  var storeRoot = '/libsdl';
  var syncing = false, again = false, due = false;
  // One write-back copies every file changed in the folder to IndexedDB in one transaction, which
  // IndexedDB stores whole or not at all: a tab closed before it ends keeps the files as the last
  // write-back left them. It starts once the frame that saved has ended (a save renames twice: the
  // backup, then the record), so it never catches a save half made.
  function writeBack() {
    if (!useStore) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('Mizzara: the progress could not be stored in the browser: ' + err);
      if (again) { again = false; writeBack(); }
    });
  }
  function writeBackSoon() {
    if (due) return;
    due = true;
    Promise.resolve().then(function () { due = false; writeBack(); });
  }
  Module.mizzaraWriteBack = writeBack;

  // The sound device is SDL's AudioContext (Module.SDL2.audioContext), made when the game opens
  // its audio; without one the game has said so in its log and runs silently.
  var soundGestures = ['pointerup', 'touchend', 'mouseup', 'click', 'keydown'];
  function startSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (context.state === 'running') return stopAsking();
    context.resume().then(function () {
      if (context.state === 'running' && !Module.mizzaraSoundStarted) {
        Module.mizzaraSoundStarted = true;
        console.log('Mizzara: sound started (' + context.sampleRate + ' Hz)');
        stopAsking();
      }
    }, function (e) { console.warn('Mizzara: the browser would not start the sound yet: ' + e); });
  }
  function stopAsking() {
    soundGestures.forEach(function (name) { document.removeEventListener(name, startSound, true); });
  }
  soundGestures.forEach(function (name) { document.addEventListener(name, startSound, true); });

  Module.mizzaraPageEvents = 0;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.mizzaraPageEvents |= 1;
  });
  var catchesBack = !query.has('headless') && window.history && window.history.pushState;
  if (catchesBack) {
    window.history.pushState({ mizzara: true }, '');
    window.addEventListener('popstate', function () {
      if (Module.mizzaraLeaving) return;
      Module.mizzaraPageEvents |= 2;
      window.history.pushState({ mizzara: true }, '');
    });
  }
  // The game quit (EXIT on the main menu's "LEAVE THE LAB?"): the page says so and offers to play
  // again, and goes back to the page the player came from when there is one (a tab opened on the
  // game has none, and stays on the closed card).
  Module.mizzaraLeave = function () {
    Module.mizzaraLeaving = true;
    var closed = document.getElementById('closed');
    if (closed) closed.style.display = 'flex';
    console.log('Mizzara: the game has closed');
    if (catchesBack && window.history.length > 2) window.history.go(-2);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (scriptUrl) {
      var at = args.indexOf(scriptUrl, args.indexOf('--script'));
      var path = '/scripts/' + (scriptUrl.split('/').pop() || 'script.txt');
      args[at] = path;
      FS.mkdirTree('/scripts');
      addRunDependency('mizzara-script');
      fetch(scriptUrl).then(function (r) {
        if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
        return r.text();
      }).then(function (text) {
        FS.writeFile(path, text);
      }).catch(function (e) {
        console.error('Mizzara: the script ' + scriptUrl + ' cannot be fetched: ' + e);
      }).then(function () { removeRunDependency('mizzara-script'); });
    }
  });
  Module.preRun.push(function () {
    FS.mkdir(storeRoot);
    if (!useStore) return;
    FS.mount(IDBFS, {}, storeRoot);
    addRunDependency('mizzara-store');
    // The one read of the stored files: a second one later would wipe what was written since.
    FS.syncfs(true, function (err) {
      if (err) console.warn('Mizzara: no stored progress could be read: ' + err);
      removeRunDependency('mizzara-store');
    });
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (String(to).indexOf(storeRoot + '/') === 0) writeBackSoon();
      return result;
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') writeBack();
    });
    window.addEventListener('pagehide', writeBack);
  });
})();
