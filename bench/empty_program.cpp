// Starts and ends: what Wine costs a program before it does anything.
int main() { return 0; }
