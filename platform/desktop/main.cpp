// Desktop entry point; the host arrives with the engine foundation work.
int main() { return 0; }
