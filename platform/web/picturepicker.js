// The family's picture picker: a file input the page never shows, clicked once the game's parental
// gate has been answered. It takes JPEG and PNG files; on a phone the same picker offers the camera
// (no "capture" attribute, so the gallery stays a choice too). The chosen file is copied into the
// game's own file system and handed to the game, which reads, checks and keeps it; nothing about it
// leaves the device.
(function () {
  "use strict";
  let input = null;

  function pickerInput() {
    if (input) return input;
    input = document.createElement("input");
    input.type = "file";
    input.accept = "image/jpeg,image/png";
    input.id = "family-picture-picker";
    input.style.display = "none";
    document.body.appendChild(input);
    return input;
  }

  Module["moonfablePickPicture"] = function (path) {
    const picker = pickerInput();
    picker.value = "";
    picker.onchange = async () => {
      const file = picker.files && picker.files[0];
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      picker.value = "";
      FS.writeFile(path, bytes);
      Module.ccall("moonfable_family_picture", null, ["string"], [path]);
    };
    picker.click();
  };
})();
