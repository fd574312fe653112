/* A module with one small thread-local block: loaded with dlopen, its block
   is allocated from the heap in each thread that first touches it. */
static __thread char block[40];

void* threadBlock(void)
{
    return block;
}
