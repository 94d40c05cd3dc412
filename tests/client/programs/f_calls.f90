! A Fortran user of the installed client library that calls every routine
! once with fixed values against the server PROGRAM in DIRECTORY (the
! recording stub under the tests). c_calls.c makes the C calls with the same
! values in the same order, so both servers record the same frames.
! The long form of send_format_f is in f_format.f90: one file may not call a
! routine with two argument counts.
!
!   f_calls DIRECTORY PROGRAM display|headless
program f_calls
  implicit none
  character(len=*), parameter :: LOGIN = ' '
  character(len=8) :: shell, computer
  character(len=512) :: dir, prog, mode
  character(len=20) :: title
  character(len=300) :: long_title, xtitle
  character(len=5000) :: huge_title
  real :: x(5), y(5), err(5), rho(5), theta(5)
  real :: grid(6), cont(2), pix(4), xx(4), yy(4), zz(4)
  integer :: color(2), style(2), mark(2), dolabel(2), add(4), addings(8)
  integer :: flags(12), colors(12), styles(12), marks(12), sizes(12), widths(12)
  integer(kind=2) :: red(256), green(256), blue(256)
  integer :: i

  call get_command_argument(1, dir)
  call get_command_argument(2, prog)
  call get_command_argument(3, mode)
  shell = ' '
  computer = ' '
  if (mode == 'display') then
    call run_ardeno_f(1, LOGIN, shell, dir, prog, computer, ':0.0')
  else
    call run_ardeno_no_display_f(1, LOGIN, shell, dir, prog, computer, ':0.0')
  end if

  do i = 1, 5
    x(i) = i * 0.5
    y(i) = i * i * 0.25
    err(i) = i * 0.125
    rho(i) = i
    theta(i) = i * 30.0
  end do
  do i = 1, 6
    grid(i) = i * 1.5
  end do
  do i = 1, 4
    xx(i) = i * 0.25
    yy(i) = 1.0 - i * 0.125
    zz(i) = i * 2.0
    add(i) = mod(i, 2)
  end do
  cont = (/ 2.0, 4.5 /)
  color = (/ 1, 2 /)
  style = (/ 0, 3 /)
  mark = (/ 0, 5 /)
  dolabel = (/ 1, 0 /)
  pix = (/ 0.0, 9.0, 0.0, 255.0 /)
  do i = 1, 256
    red(i) = int(i - 1, 2)
    green(i) = int(256 - i, 2)
    blue(i) = int(mod(i * 7, 256), 2)
  end do
  do i = 1, 8
    addings(i) = mod(i + 1, 2)
  end do
  do i = 1, 12
    flags(i) = mod(i, 3)
    colors(i) = i
    styles(i) = mod(i, 8)
    marks(i) = i + 2
    sizes(i) = 1 + mod(i, 4)
    widths(i) = 1 + mod(i, 2)
  end do
  do i = 1, 300
    long_title(i:i) = achar(65 + mod(i - 1, 26))
  end do
  huge_title = repeat('x', 5000)
  title = 'Window 1'
  xtitle = 'Time'

  call sleep_f(0)
  call send_clear_window_f(1, 2)
  call send_animate_f(1, 2, 3, 4)
  call send_resize_f(1, 2, 300, 200)
  call send_scale_to_frame_f(1, 2, 1)
  call send_add_logo_f(1, 1.5, 2.5, 0.5, 0.75, 'logo.gif')
  call send_signature_f(1, 'Signed')
  call send_title_f(1, -1, title)
  call send_title_f(1, -1, long_title)
  call send_title_f(1, -1, huge_title)
  call send_title_f(1, -1, 'Ab' // achar(0) // 'cd')
  call send_labelsize_f(1, -1, 2.5, 1.0, 1.25, 1.5, 1.75)
  call send_format_f(1, -1, 0, xtitle, 'Volts', '%.1f', '%.2f', 15.0, 10.0, 10, 1, 11, 1, 0, 1, 0.5, 0.25)
  call long_format(xtitle)
  call send_xaxes2_f(1, -1, 'Time (s)', '%.1f', 1.5, 0.0, 12.0, 12, 4, 2, 45.0, 2.0, 0.0, 2, 0, ' ')
  call send_yaxes2_f(1, -1, 'Signal', '%.2f', 1.25, -1.0, 1.0, 10, 5, 1, 0.0, 0.5, 0.0, 4, 1, ' ')
  call send_zaxes2_f(1, -1, 'Depth', '%g', 1.0, 0.0, 100.0, 11, 6, 3, 90.0, 10.0, 5.0, 1, 2, 'x*2')
  call send_xaxes_f(1, -1, 'Time', '%.1f', -1.0, -1.0, 12, -1.0, -1.0, -1, 0, ' ')
  call send_yaxes_f(1, -1, 'Signal', '%.1f', 0.0, 2.0, 10, 0.5, 0.0, 2, 1, ' ')
  call send_zaxes_f(1, -1, 'Z', '%g', 0.0, 1.0, 12, 0.25, 0.0, 1, 0, ' ')
  call send_data_f(1, -1, 1, 0, 5, x, y, 1, 0, 2, 1)
  call send_data2_f(1, -1, 1, 0, 5, x, y, 1, 0, 2, 1, 1)
  call send_data_xerror_f(1, -1, 0, 1, 5, x, y, err, 0, 0, 3, 1, 2, 1, 4, 14, 2, 3)
  call send_data_yerror_f(1, -1, 0, 1, 5, x, y, err, 0, 0, 3, 1, 2, 1, 4, 14, 2, 3)
  call send_data_arrows_f(1, -1, 0, 2, 5, x, y, rho, theta, 0.5, 0.25, 4, 0, 0, 1, 1)
  call send_datasurf_f(1, -1, 3, 2, 0.0, 2.0, 0.0, 1.0, grid, 2, cont, color, style, mark, dolabel, add, &
                       -999.0, 1.5, pix, 256, red, green, blue, 1, '%.2f', 0)
  call send_irregulardatasurf_f(1, -1, 10, 8, 4, xx, yy, zz, 2, cont, color, style, mark, dolabel, add, &
                                -999.0, 2.0, pix, 3, red, green, blue, 0, ' ', 1)
  call send_buildsurface_f(1, -1, 4, xx, yy, 2, cont, color, style, mark, dolabel, add, 0.5, pix, 0, &
                           red, green, blue, 0, '%g', 0.0, 1.0, 0.25, 0.0, 1.0, 0.25, 1)
  call send_datasurf3d_f(1, -1, 30.0, 45.0, 8421.0, 0.5, -0.25, addings, 5, 1, 3)
  call send_colorscale_f(1, -1, 0, 10.0, 20.0, 30.0, 40.0, 0, 255, 1, 3, 0, 1.5, 0, '%.1f', '0 low 255 high')
  call send_drawmap_f(1, -1, 1, -10.0, 10.0, 40.0, 50.0, flags, colors, styles, marks, sizes, widths, ' ')
  call send_text_f(1, -1, 3, 80.0, 5.0, 'Note', 0)
  call send_text2_f(1, -1, 16, 30.0, 1.5, 1, 1.0, 2.0, 'Bold note', 1)
  call send_line_f(1, -1, 16, 2, 3, 0.0, 0.0, 1.0, 1.0, 1)
  call send_box_f(1, -1, 4, 1, 2, 10.0, 10.0, 20.0, 20.0, 0)
  call send_mark_f(1, -1, 5, 7, 3, 0.5, 0.25, 1)
  call send_page_text_f(1, 2.0, 3.0, 1, 0, 0.5, 90.0, 'Page text')
  call send_page_box_f(1, 1.0, 1.0, 5.0, 5.0, 2, 0, 0.1)
  call send_page_line_f(1, 1.0, 2.0, 3.0, 4.0, 3, 1, 0.2)
  call send_page_arrow_f(1, 4.0, 3.0, 2.0, 1.0, 4, 2, 0.3)
  call send_draw_cell_f(1, -1, 1.0, 2.0, 10.0, 8.0, 1, 0, 1)
  call send_print_f(1, -1, 15.0, 2, 0, 1, 0, ' ')
  call send_print_f(1, -1, 12.5, 1, 1, 0, 1, 'lpr')
  call send_create_ps_f(1, -1, 15.0, 2, 0, 0, 0, 'out.ps')
  call send_create_eps_f(1, -1, 2, 0, 'out.eps')
  call send_export_f(1, -1, 1, 'out.tif')
  call send_exit_ardeno_f(1)
  call send_end_dialog_f(1)
end program f_calls
