! The Fortran client of bench_client_plot: starts a headless Ardeno_ob from
! DIRECTORY, sends N points as one curve through send_data2_f, asks for an
! EPS file and tells the server to exit. It prints the time of the
! send_data2_f call alone, as "send SECONDS".
!
!   bench_client_push_f DIRECTORY N EPS-FILE
program client_push
  implicit none
  character(len=4096) :: dir, arg, eps
  real, allocatable :: x(:), y(:)
  integer :: n, i
  integer(kind=8) :: t0, t1, rate

  call get_command_argument(1, dir)
  call get_command_argument(2, arg)
  call get_command_argument(3, eps)
  read (arg, *) n
  allocate (x(n), y(n))
  do i = 0, n - 1
    x(i + 1) = real(i)
    y(i + 1) = real(sin(i * 0.001d0) + mod(i, 7) * 0.01d0)
  end do
  call run_ardeno_no_display_f(1, ' ', ' ', dir, 'Ardeno_ob', ' ', ':0.0')
  call system_clock(t0, rate)
  call send_data2_f(1, -1, 1, -1, n, x, y, 1, 0, 0, 1, 1)
  call system_clock(t1)
  call send_create_eps_f(1, -1, 2, 0, eps)
  call send_exit_ardeno_f(1)
  write (*, '(a,f10.4)') 'send ', real(t1 - t0, 8) / real(rate, 8)
end program client_push
