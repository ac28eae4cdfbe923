package vez.quenvale.utils;

/** Present but without the methods the native side calls: every request must take its fallback. */
public class NativeUtilsSocial {}
