/* An image that imports a call Windows 7 lacks (Windows 8 brought it), for
   the test that the import check refuses it. */
#include <windows.h>

int main(void) {
  ULONG_PTR low = 0, high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return low < high ? 0 : 1;
}
