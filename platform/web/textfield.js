// The page's side of the game's text fields. While a field of the game is being edited, a real
// <input> lies over it, invisible, and has the focus: a phone's or tablet's own keyboard opens for it
// (the right keys for an address, its Enter labelled as the field asks), and whatever lands in it -
// typing, a paste, an IME's composition, a correction - goes to the game's field, which draws the
// text. Enter is the game's Enter; Escape stays the game's back key. The keyboard closing by itself
// (a "Done" key) ends the game's editing too. Focus is taken inside the tap's own event, which phones
// require before they open a keyboard.
(function () {
  "use strict";
  // The engine's input modes, in order, as the keyboard a browser shows for them.
  const keyboards = ["text", "email", "numeric", "tel", "url", "decimal", "text"];
  const enterLabels = ["enter", "done", "send", "search", "go", "next"];
  const capitals = ["off", "off", "words", "sentences", "characters", "off"];  // the engine's input flags
  const password = 0;
  let input = null;
  let editing = false;

  function call(name, text) {
    if (typeof text === "string") Module.ccall(name, null, ["string"], [text]);
    else Module.ccall(name, null, [], []);
  }

  function make() {
    input = document.createElement("input");
    input.id = "textfield";
    input.setAttribute("autocomplete", "off");
    input.setAttribute("autocorrect", "off");
    input.addEventListener("input", () => { if (editing) call("moonfable_text_replaced", input.value); });
    input.addEventListener("compositionend", () => { if (editing) call("moonfable_text_replaced", input.value); });
    input.addEventListener("keydown", event => {
      if (event.key === "Escape" || event.key === "GoBack") return;  // the back key: the game's own handler
      event.stopPropagation();  // typed here, not a second time by the game's keyboard handler
      if (event.key === "Enter" && !event.isComposing && event.keyCode !== 229) {
        event.preventDefault();
        if (editing) call("moonfable_text_enter");
      }
    });
    input.addEventListener("keyup", event => {
      if (event.key !== "Escape" && event.key !== "GoBack") event.stopPropagation();
    });
    // Focus lost while the page still has it: the keyboard was closed, so the editing ends. A tab
    // switched away keeps the game's field open for the way back.
    input.addEventListener("blur", () => {
      if (editing && document.visibilityState === "visible" && document.hasFocus()) {
        editing = false;
        call("moonfable_text_dismissed");
      }
    });
    document.body.appendChild(input);
  }

  function resetScroll() {
    // Bringing the field into the keyboard's view may have scrolled the page: it is never scrolled.
    window.scrollTo(0, 0);
    document.documentElement.scrollTop = 0;
    document.body.scrollTop = 0;
  }

  Module["moonfableTextField"] = {
    start: function (left, top, width, height, text, maxLength, mode, flag, returnType) {
      if (input === null) make();
      const keyboard = keyboards[mode] || "text";
      const typed = keyboard === "email" || keyboard === "url" || keyboard === "tel";
      input.type = flag === password ? "password" : typed ? keyboard : "text";
      input.inputMode = keyboard;
      input.enterKeyHint = enterLabels[returnType] || "enter";
      input.autocapitalize = keyboard === "text" ? (capitals[flag] || "off") : "off";
      input.spellcheck = false;
      if (maxLength > 0) input.maxLength = maxLength;
      else input.removeAttribute("maxlength");
      input.value = text;
      input.style.left = left + "px";
      input.style.top = top + "px";
      input.style.width = Math.max(1, width) + "px";
      input.style.height = Math.max(1, height) + "px";
      input.classList.add("editing");
      editing = true;
      input.focus();
      try {
        input.setSelectionRange(text.length, text.length);  // typing goes on at the end, as in the game
      } catch (notSupported) {
        // email and number inputs have no selection to set
      }
    },
    stop: function () {
      if (input === null) return;
      editing = false;
      if (document.activeElement === input) input.blur();
      input.classList.remove("editing");
      input.value = "";
      resetScroll();
      if (Module.canvas) Module.canvas.focus({ preventScroll: true });
    },
    element: function () { return input; },
  };
})();
