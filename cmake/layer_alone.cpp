// The program each layer is linked into alone, with only the layers below it: every one of its
// objects is taken, so a call that runs back up a layer has nothing to link to.
int main() { return 0; }
