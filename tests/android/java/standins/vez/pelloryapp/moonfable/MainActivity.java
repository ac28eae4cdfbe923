package vez.pelloryapp.moonfable;

import vez.quenvale.utils.BaseMainActivity;

/** Stand-in for the app's own activity, which inherits the shared one. */
public class MainActivity extends BaseMainActivity {}
