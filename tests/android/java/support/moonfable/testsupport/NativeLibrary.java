package moonfable.testsupport;

/** Loads the native library the way the app does, so its load hook runs and natives bind. */
public final class NativeLibrary {
    private NativeLibrary() {}

    public static void load(String path) {
        System.load(path);
    }
}
