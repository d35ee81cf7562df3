/* The floor of the program's start-up as a whole process: a bare GTK2
 * top-level window of the reader window's size, with nothing in it, shown
 * once GTK is up; it ends when the window is closed. Plain C and a .c
 * file, so the benchmark binary's *.cpp glob leaves it alone. */
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare GTK2 window");
  gtk_window_set_default_size(GTK_WINDOW(window), 640, 480);
  /* Letting the default handler destroy the window, then leaving the loop. */
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
