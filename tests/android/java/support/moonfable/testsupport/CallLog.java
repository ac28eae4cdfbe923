package moonfable.testsupport;

import java.util.Map;

/** The last call a stand-in received, read back by the native test through JNI. */
public final class CallLog {
    /** "method|argument|argument", or "" when nothing was called since the last reset. */
    public static String last = "";
    /** Name of the thread the last call ran on. */
    public static String thread = "";
    /** How many calls the stand-ins received since the last reset. */
    public static int count = 0;

    private CallLog() {}

    public static synchronized void record(String method, Object... arguments) {
        StringBuilder entry = new StringBuilder(method);
        for (Object argument : arguments) entry.append('|').append(argument);
        last = entry.toString();
        thread = Thread.currentThread().getName();
        ++count;
    }

    public static synchronized void reset() {
        last = "";
        thread = "";
        count = 0;
    }

    /** Threads currently known to the VM under this name. */
    public static int liveThreadsNamed(String name) {
        int found = 0;
        for (Map.Entry<Thread, StackTraceElement[]> entry : Thread.getAllStackTraces().entrySet()) {
            if (name.equals(entry.getKey().getName())) ++found;
        }
        return found;
    }
}
