! The long form of send_format_f (extend 1, 25 arguments) for f_calls.f90.
subroutine long_format(xtitle)
  implicit none
  character(len=*), intent(in) :: xtitle
  call send_format_f(1, -1, 1, xtitle, 'Volts', '%.1f', '%.2f', 15.0, 10.0, 10, 1, 11, 1, 0, 1, 0.5, 0.25, &
                     -1.0, 9.0, 0.0, 2, -2.0, 2.0, 0.5, 3)
end subroutine long_format
