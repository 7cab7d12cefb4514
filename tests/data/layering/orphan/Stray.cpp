// Standalone definition that returns 0 and uses nothing else.
int stray()
{
    return 0;
}
